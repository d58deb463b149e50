// What the timers hand to the trace sink. The native unit tests link the recorder in
// time_trace_recorder.cpp in place of the library's sink, which discards everything.
#pragma once

#include <string>
#include <vector>

namespace qvtest {

struct TraceCall {
    std::string format;
    std::string indent;
    std::string text; // empty for the format without a name
    double elapsed;
};

std::vector<TraceCall>& TraceCalls();

} // namespace qvtest
