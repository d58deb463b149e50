#include "trace.h"

namespace qv::time {

void XPTrace(const char* /*format*/, ...) {}

} // namespace qv::time
