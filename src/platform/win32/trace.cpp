// The trace sink on Windows: reports are discarded, nothing is formatted or written.
#include "sys/trace.h"

namespace qv::sys {

void TraceV(const char* /*format*/, va_list /*args*/) {}

} // namespace qv::sys
