// The platform seam: every platform operation that the library's logic calls, in
// namespace qv::sys, under its Win32 name and with the smallest signature that carries
// what the library needs.
//
// Exactly one backend is linked into a build: win32/ (thin calls into the real API)
// for Windows, sim/ (an in-memory model that tests steer and fail at will) for every
// other build. The logic includes this header and the public headers only, never
// <windows.h>.
//
// The operations are grouped by family in sys/; this header includes them all.
#pragma once

#include "sys/types.h"

#include "sys/core.h"
#include "sys/heap.h"
#include "sys/loader.h"
#include "sys/window.h"
#include "sys/time.h"
#include "sys/dialogs.h"
#include "sys/bitmaps.h"
#include "sys/files.h"
