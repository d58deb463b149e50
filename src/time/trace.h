// The library's trace sink.
#pragma once

namespace qv::time {

// Takes a printf-style format and its arguments, and does nothing with them: no text
// is formatted and nothing is written. It lives alone in trace.cpp so that the native
// unit tests can link a recorder of their own in its place.
void XPTrace(const char* format, ...);

} // namespace qv::time
