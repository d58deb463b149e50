// Only the runtime layer: the module's own exit table, which atexit fills.
#pragma once

namespace qv::msvc {

// Runs and removes the functions registered with atexit, the last registered first,
// until the table is empty (a function that registers another gets it run as well).
void RunExitTable();

} // namespace qv::msvc
