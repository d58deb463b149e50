// Replaces the library's trace sink at link time (the archive's trace.o is then not
// linked): records each call with its arguments, read by the two formats timers use.
#include "time/trace.h"
#include "unit/time_trace.h"

#include <cstdarg>
#include <cstring>

namespace qvtest {

std::vector<TraceCall>& TraceCalls() {
    static std::vector<TraceCall> calls;
    return calls;
}

} // namespace qvtest

namespace qv::time {

void XPTrace(const char* format, ...) {
    qvtest::TraceCall call;
    call.format = format;
    va_list args;
    va_start(args, format);
    call.indent = va_arg(args, const char*);
    if (std::strstr(format, "'%s'") != nullptr) {
        call.text = va_arg(args, const char*);
    }
    call.elapsed = va_arg(args, double);
    va_end(args);
    qvtest::TraceCalls().push_back(call);
}

} // namespace qv::time
