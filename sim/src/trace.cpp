// Only the simulation: the trace sink, which records every report for tests.
#include "world.h"

#include <cstdio>
#include <cstring>

namespace qv::sim {

namespace {

struct TraceState {
    std::vector<TraceReport> reports;
};

TraceState& State() {
    return StateOf<TraceState>();
}

const StateArea<TraceState> gArea("trace");

// The arguments by the conversions of the format: strings for %s, numbers for the
// floating and integer conversions; the flags, width and precision are stepped over.
void ReadArguments(const char* format, va_list args, TraceReport& report) {
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        while (*p != '\0' && std::strchr("-+ #0123456789.", *p) != nullptr) {
            ++p;
        }
        switch (*p) {
        case 's':
            report.strings.emplace_back(va_arg(args, const char*));
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G':
            report.numbers.push_back(va_arg(args, double));
            break;
        case 'd':
        case 'i':
            report.numbers.push_back(va_arg(args, int));
            break;
        default:
            break;
        }
        if (*p == '\0') {
            break;
        }
    }
}

} // namespace

const std::vector<TraceReport>& TraceReports() {
    return State().reports;
}

} // namespace qv::sim

namespace qv::sys {

void TraceV(const char* format, va_list args) {
    sim::TraceReport report;
    report.format = format;
    va_list copy;
    va_copy(copy, args);
    char text[1024];
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    report.text = text;
    va_copy(copy, args);
    sim::ReadArguments(format, copy, report);
    va_end(copy);
    sim::State().reports.push_back(report);
}

} // namespace qv::sys
