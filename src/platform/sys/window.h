// Seam: windows and the device contexts of windows, shared by the dialog and capture
// families.
#pragma once

#include "types.h"

namespace qv::sys {

uint32_t GetCurrentProcessId();
bool IsWindow(HWND window);
bool GetWindowRect(HWND window, Rect* rect);
bool GetClientRect(HWND window, Rect* rect);
bool ClientToScreen(HWND window, Point* point);
int GetSystemMetrics(int index);

// GetDC(nullptr) is the screen's device context. Null on failure.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

} // namespace qv::sys
