// Seam: the library's trace sink, where the timers report.
#pragma once

#include <cstdarg>

namespace qv::sys {

// A printf-style report and its arguments. The Windows backend discards it, formatting
// nothing and writing nothing; the simulation records it for tests.
void TraceV(const char* format, va_list args);

} // namespace qv::sys
