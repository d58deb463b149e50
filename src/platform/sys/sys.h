// The platform seam: every platform operation that the library's logic calls, in
// namespace qv::sys, under its Win32 name and with the smallest signature that carries
// what the library needs, and every Win32 number the logic, the simulation and the tests
// name.
//
// Exactly one backend is linked into a build: platform/win32/ (thin calls into the real
// API, and the checks of every record and number against <windows.h>) for Windows, the
// simulation (sim/, an in-memory model that tests steer and fail at will) for every
// other build. The logic includes the seam and the public headers only, never
// <windows.h>.
//
// The operations are grouped by platform area; this header includes them all.
#pragma once

#include "base.h"
#include "errors.h"

#include "kernel/system.h"
#include "kernel/memory.h"
#include "kernel/files.h"
#include "kernel/loader.h"
#include "kernel/time.h"
#include "user/window.h"
#include "user/dialogs.h"
#include "gdi.h"
#include "network.h"
#include "runtime.h"
#include "trace.h"
