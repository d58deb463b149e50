// The message dialog's layout, framed by the platform: the measuring before the pure
// computation and the window moves after it.
#include "dialog_layout.h"
#include "simple_dialog.h"

#include <qvcore/memory.h>

#include <climits>
#include <cstring>

namespace qv::dialogs {

namespace {

// UTF-16 units of a line that are converted on the stack; a longer line has a block.
constexpr int kStackUnits = 512;

// A line as its control shows it, in UTF-16: no byte makes more than one unit. A failed
// extent measures as nothing rather than as whatever the record held.
sys::TextExtent Extent(sys::HDC dc, const char* text, size_t length) {
    sys::TextExtent size{0, 0};
    int n = length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
    char16_t stack[kStackUnits];
    auto* wide =
        n <= kStackUnits
            ? stack
            : static_cast<char16_t*>(AllocMemory(sizeof(char16_t) * static_cast<size_t>(n), 0));
    int units = wide != nullptr ? sys::MultiByteToWideChar(sys::kCpAcp, 0, text, n, wide, n) : 0;
    if (units > 0) {
        sys::GetTextExtentPoint32W(dc, wide, units, &size);
    } else {
        sys::GetTextExtentPointA(dc, text, n, &size);
    }
    if (wide != stack) {
        FreeMemory(wide);
    }
    return size;
}

// The right and bottom of a rectangle of dialog units, in pixels. A failed conversion
// leaves the units as they are.
void Convert(HWND dialog, int32_t right, int32_t bottom, int32_t* x, int32_t* y) {
    sys::Rect r{0, 0, right, bottom};
    sys::MapDialogRect(dialog, &r);
    *x = r.right;
    *y = r.bottom;
}

void Place(HWND window, const Placement& p, uint32_t flags) {
    if (window != nullptr) {
        sys::SetWindowPos(window, nullptr, p.x, p.y, p.cx, p.cy, flags);
    }
}

} // namespace

bool MeasureDialogText(HWND window, const char* text, int32_t* width, int32_t* height) {
    sys::HDC dc = sys::GetDC(window);
    if (dc == nullptr) {
        return false;
    }
    // The controls draw in the dialog's font, which follows the display's resolution; the
    // context's own font barely does, so measuring in it cuts texts at high resolutions.
    auto font = reinterpret_cast<sys::HFONT>(sys::SendMessageA(window, sys::kWmGetFont, 0, 0));
    sys::HGDIOBJ own = font != nullptr ? sys::SelectObject(dc, font) : nullptr;
    int32_t w = 0;
    int32_t h = 0;
    for (const char* line = text;;) {
        const char* end = std::strchr(line, '\n');
        size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        sys::TextExtent size = length == 0 ? Extent(dc, " ", 1) : Extent(dc, line, length);
        w = size.cx > w ? size.cx : w;
        h = layout_detail::Add(h, size.cy);
        if (end == nullptr) {
            break;
        }
        line = end + 1;
    }
    // A common context goes back to the platform as it was handed out.
    if (own != nullptr) {
        sys::SelectObject(dc, own);
    }
    sys::ReleaseDC(window, dc);
    *width = w;
    *height = h;
    return true;
}

bool LayOutSimpleDialog(const SimpleDialogState& s, HWND dialog) {
    LayoutInputs in{};
    bool hasIcon = s.mIconId != 0;
    if (hasIcon) {
        in.iconW = sys::GetSystemMetrics(sys::kSmCxIcon);
        in.iconH = sys::GetSystemMetrics(sys::kSmCyIcon);
    }
    in.screenW = sys::GetSystemMetrics(sys::kSmCxFullScreen);
    in.screenH = sys::GetSystemMetrics(sys::kSmCyFullScreen);
    in.minW = sys::GetSystemMetrics(sys::kSmCxMin);
    in.minH = sys::GetSystemMetrics(sys::kSmCyMin);

    sys::Rect window{0, 0, 0, 0};
    sys::Rect client{0, 0, 0, 0};
    sys::GetWindowRect(dialog, &window);
    sys::GetClientRect(dialog, &client);
    in.frameW = (window.right - window.left) - (client.right - client.left);
    in.frameH = (window.bottom - window.top) - (client.bottom - client.top);

    if (!MeasureDialogText(dialog, s.mFields[1].text, &in.textW, &in.textH)) {
        return false;
    }
    Convert(dialog, 12, 6, &in.marginX, &in.marginY);
    for (int32_t k = s.mFirstButton; k < s.mNumFields; ++k) {
        int32_t w = 0;
        int32_t h = 0;
        if (!MeasureDialogText(dialog, s.mFields[k].text, &w, &h)) {
            return false;
        }
        in.labelW = w > in.labelW ? w : in.labelW;
        in.labelH = h > in.labelH ? h : in.labelH;
    }
    Convert(dialog, 6, 6, &in.padX, &in.padY);
    Convert(dialog, 10, 14, &in.gapX, &in.gapY);
    in.numButtons = s.mNumButtons;

    DialogLayout l = LayoutDialog(in);
    Place(dialog, l.dialog, sys::kSwpNoZOrder | sys::kSwpFrameChanged);
    if (hasIcon) {
        sys::SendDlgItemMessageA(dialog, kIconControlId, sys::kStmSetIcon,
                                 reinterpret_cast<uintptr_t>(s.mIcon), 0);
        Place(sys::GetDlgItem(dialog, kIconControlId), l.icon, sys::kSwpNoZOrder);
    }
    Place(sys::GetDlgItem(dialog, s.mFields[1].id), l.message, sys::kSwpNoZOrder);
    for (int32_t k = s.mFirstButton; k < s.mNumFields; ++k) {
        Place(sys::GetDlgItem(dialog, s.mFields[k].id), ButtonPlacement(l, in, k - s.mFirstButton),
              sys::kSwpNoZOrder);
    }
    return true;
}

} // namespace qv::dialogs
