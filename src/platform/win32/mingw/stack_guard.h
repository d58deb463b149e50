// Only the MinGW DLL: the guard value that GCC's stack protector puts in each protected
// frame and checks before it returns.
#pragma once

namespace qv::mingw {

// Gives the guard its per-process value. Called first by the DLL's entry point at process
// attach, before any protected frame is live: a frame made before it would fail its check.
// Not protected itself for the same reason.
void SeedStackGuard();

} // namespace qv::mingw
