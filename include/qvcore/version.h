// qvcore: operating-system version queries.
//
// Every query asks the platform afresh (GetVersionExA with a cleared 148-byte
// record); nothing is cached. A failed request is not reported: it leaves the cleared
// record, whose platform identifier 0 makes OSEqualWin162 answer 1 and the others 0.
// Any thread may call them.
#pragma once

#include "export.h"

extern "C" {

// 1 when the platform identifier is 0 (the 32-bit layer on 16-bit Windows), else 0.
QV_API int OSEqualWin162();
// 1 when the platform identifier is 1 (the Windows 95 family), else 0.
QV_API int OSEqualChicago2();
// 1 when the platform identifier is 2 (the NT family), else 0.
QV_API int OSEqualNT2();
// 1 when the request succeeded and the platform has video (AVI) support: identifier
// not 0 and, on NT, version 3.5 or later.
QV_API int OSSupportsAVI();
// True when the request succeeded and the platform has the shell of the Windows 95
// generation: identifier not 0 and, on NT, major version 4 or later.
QV_API bool IsWin95Shell();
}
