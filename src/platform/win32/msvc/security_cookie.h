// Only the runtime layer: the stack cookie that code built with -fstack-protector-strong
// (cl's /GS) puts in each protected frame and checks before it returns.
#pragma once

namespace qv::msvc {

// Gives the module's cookie a per-process value unless the loader already has (it does
// for an image whose load configuration names the cookie and finds the default value
// there). Called first by each entry point, before any protected frame is live: a frame
// made before it would fail its check. Not protected itself for the same reason.
void InitSecurityCookie();

} // namespace qv::msvc
