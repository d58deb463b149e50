// The simulated platform's control interface: the library's trace sink.
#pragma once

#include "world.h"

namespace qv::sim {

// Every report the library's timers made since the last Reset: its format, the text it
// formats to, and its arguments (strings for %s, numbers for the numeric conversions).
struct TraceReport {
    std::string format;
    std::string text;
    std::vector<std::string> strings;
    std::vector<double> numbers;
};
const std::vector<TraceReport>& TraceReports();

} // namespace qv::sim
