// Types shared by the seam's operations: the handles that the public headers do not
// declare, declared as <windows.h> declares them so that the Win32 backend sees the very
// same types, and Win32-layout records under the library's own names.
#pragma once

#include <qvcore/export.h>

#include <cstddef>
#include <cstdint>

// The calling convention of procedures the platform calls back (CALLBACK).
#if defined(_WIN32)
#define QV_CALLBACK __stdcall
#else
#define QV_CALLBACK
#endif

struct HDC__;
struct HBITMAP__;
struct HPALETTE__;
struct HFONT__;

namespace qv::sys {

using HDC = ::HDC__*;
using HBITMAP = ::HBITMAP__*;
using HPALETTE = ::HPALETTE__*;
using HFONT = ::HFONT__*;
using HGDIOBJ = void*;

// RECT and POINT, with the Win32 layout.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
struct Point {
    int32_t x;
    int32_t y;
};

} // namespace qv::sys
