// qvcore: packed DIBs, BMP files and window capture.
//
// A DIB handle is the handle of a movable global memory block (GlobalAlloc) holding a
// packed DIB: a 40-byte BITMAPINFOHEADER, the colour table and the pixel bits, without
// gaps. Whoever holds the handle owns the block; DestroyDIB releases it. Nothing here
// sets the thread's last-error value. Call from one thread at a time per DIB.
#pragma once

#include "export.h"

// SaveDIB's results.
enum SaveDIBResult : unsigned short {
    SaveDIBDone = 0,        // saved (or a header that is not a BITMAPINFOHEADER: see below)
    SaveDIBUnusable = 3,    // the block cannot be locked, or describes more than it holds
    SaveDIBWriteFailed = 4, // the file cannot be created, or a write fails
    SaveDIBNoDIB = 20,      // the DIB handle is null
};

// What CopyWindowToDIB captures.
enum CaptureMode : unsigned short {
    CaptureWindowRect = 1, // the whole window with its frame
    CaptureClientArea = 2, // the client area
};

extern "C" {

// Saves the DIB as a BMP file: a 14-byte file header, then the packed DIB byte for byte.
// The file is created, or emptied if it exists, before the block is looked at. The DIB
// is borrowed, never released. Results (SaveDIBResult), in the order they are checked:
//   20  dib is null; no file is touched.
//    4  the file cannot be created or opened for writing.
//    3  the block cannot be locked, or its header describes more than the block holds
//       (below); the file is left empty.
//    0  the header is not a BITMAPINFOHEADER (biSize is not 40); the file is left empty.
//    4  a write fails (the file header's included); the file holds what was written.
//    0  saved.
// For every compression but BI_RLE8 and BI_RLE4 the image size is computed (rows padded
// to 32-bit words) and stored into the caller's biSizeImage before writing; RLE DIBs
// keep theirs. Decisions where the format left room:
// - Nothing beyond the block's own size (GlobalSize) is read. A block is refused (3)
//   when the header, the colour table or the image it describes does not fit in it,
//   when biClrUsed is above 16383 (the table size would not fit 16 bits), when biWidth
//   is negative, or when the file would exceed 4 GiB; biSizeImage is then left alone.
// - Top-down DIBs (negative biHeight) are saved as they are, sized by |biHeight| rows;
//   BMP readers take the negative height as top-down.
// - BI_BITFIELDS DIBs carry three 32-bit masks after the header; the file's bits offset
//   and size count them.
// - The file is written through CreateFileA (CREATE_ALWAYS, GENERIC_WRITE, no sharing
//   while open), so the name may be up to the platform's ANSI path limit.
QV_API unsigned short SaveDIB(HGLOBAL dib, const char* fileName);

// Releases the DIB's block (GlobalFree); null is accepted. Always returns 0.
QV_API unsigned short DestroyDIB(HGLOBAL dib);

// Captures what the screen shows of the window into a new DIB that the caller owns:
// mode 1 (CaptureWindowRect) the whole window with its frame (its window rectangle),
// mode 2 (CaptureClientArea) its client area: the screen rectangle spanned by its two
// corners converted to screen coordinates, whatever their order, so that a mirrored
// window's (WS_EX_LAYOUTRTL, whose client origin is at its right edge) is captured as the
// screen shows it. Parts outside the display are cut off. The DIB is BI_RGB, bottom-up,
// with one plane, and the bit count follows the display: 1 bit per pixel or less gives 1,
// up to 4 gives 4, up to 8 gives 8 (with the system palette as its colour table), more
// gives 24. Null, with nothing left behind, when: the window is null or names no window; the
// mode is neither 1 nor 2; the rectangle is empty or lies wholly outside the display;
// any platform call the capture needs fails (the copy of the screen's pixels included).
// A display without a palette (true colour) is captured with the default palette.
QV_API HGLOBAL CopyWindowToDIB(HWND window, unsigned short mode);
}
