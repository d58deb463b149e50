// Only the runtime layer: the compiler's initialiser tables of one module.
#pragma once

namespace qv::msvc {

// Runs the C initialisers (.CRT$XIA..XIZ) in their order; false as soon as one reports a
// failure (a non-zero result), and the rest are not run.
bool RunCInitializers();
// Runs the C++ dynamic initialisers (.CRT$XCA..XCZ) in their order.
void RunCxxInitializers();

} // namespace qv::msvc
