// Window capture: screen pixels into a bitmap, the system palette into a logical
// palette, and a bitmap into a packed DIB. Each operation releases every device
// context and intermediate object it makes, on every path.
#pragma once

#include "sys/sys.h"

namespace qv::bitmaps {

// The screen's pixels inside the rectangle, clipped to the display, in a new bitmap of
// the display's format that the caller deletes. Null when the rectangle is empty or lies
// wholly outside the display, or when a platform call fails (the pixel copy included).
sys::HBITMAP CaptureScreenRect(const sys::Rect& rect);

// The device's palette size when it has one, else its number of colours (which a
// true-colour display reports as -1).
int CountDeviceColors(sys::HDC dc);

// A new logical palette holding the system palette, which the caller deletes. Null when
// the screen's device context cannot be had, when the device reports no palette (a
// count of 0 or less, or one above 65535, which the palette record cannot state), when
// the platform gives none of the system palette's entries (a device that is no palette
// device, whatever colour count it reports), or when memory or the platform fails.
sys::HPALETTE CopySystemPalette();

// A new packed DIB of the bitmap, converted through the palette (null: the platform's
// default palette), in a GHND block the caller owns. The bitmap and the palette stay
// the caller's. Null when the bitmap is null or cannot be described, when the screen's
// device context or the palette selection cannot be had, when a block cannot be
// allocated, locked or resized, or when the platform writes no rows. The screen's
// palette is selected back on every path that changed it.
HGLOBAL MakeDIBFromBitmap(sys::HBITMAP bitmap, sys::HPALETTE palette);

// CaptureScreenRect, CopySystemPalette and MakeDIBFromBitmap in turn; the bitmap and
// the palette are deleted afterwards.
HGLOBAL CaptureScreenRectToDIB(const sys::Rect& rect);

} // namespace qv::bitmaps
