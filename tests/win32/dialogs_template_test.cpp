// The template writers of the DLL, and a template they wrote run by the real dialog
// manager.
#include <windows.h>

#include <qvcore/dialogs.h>

#include <qvsim/dialog_template.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The writer ends 68 bytes on: 18 for the fixed header, 2 each for the empty menu and class, 14
// for the title with its terminator, 2 for the point size and 28 for the font name make 66,
// rounded up to the next multiple of four.
TEST(DialogTemplateWin32, TheDllWritesTheHeaderByteForByte) {
    alignas(8) unsigned char bytes[96];
    // The fill is not zero, so that bytes 66 and 67, which the writer steps over for the
    // alignment, can be told from bytes it cleared.
    std::memset(bytes, 0xCD, sizeof bytes);
    auto* dest = reinterpret_cast<unsigned short*>(bytes);
    unsigned short* next =
        WriteDialogTemplate(dest, 0x00020080, 0, 0, 0, 181, 32, L"DIALOG", 8, L"MS Sans Serif");
    EXPECT_EQ(reinterpret_cast<unsigned char*>(next) - bytes, 68);
    EXPECT_EQ(bytes[66], 0xCD);
    EXPECT_EQ(bytes[67], 0xCD);
    qv::sim::TemplateHeader h;
    // The reader gets 66 bytes, without the padding, so the header must be complete before it.
    qv::sim::TemplateReader reader(bytes, 66);
    ASSERT_TRUE(reader.Read(&h)) << reader.error();
    // The writer adds DS_SETFONT (0x40) because a font follows the title: 0x20080 becomes 0x200C0.
    EXPECT_EQ(h.style, 0x000200C0u);
    EXPECT_EQ(qv::sim::Narrow(h.title), "DIALOG");
    EXPECT_EQ(qv::sim::Narrow(h.font), "MS Sans Serif");
    EXPECT_EQ(h.pointSize, 8);
}

struct Seen {
    std::string title;
    std::string classes[3];
    std::string texts[3];
    RECT rects[3];
    RECT expected[3];
    LONG styles[3];
};

// Filled by the dialog procedure during the modal run and read by the test once that run has
// returned.
Seen gSeen;

INT_PTR CALLBACK InspectAndEnd(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof text);
    gSeen.title = text;
    // The order of the ids is the order of units here and of classes and texts in the test; all of
    // them share one index.
    const int ids[3] = {100, IDOK, 101};
    // x, y, cx and cy: the dialog manager converts the position and the size each on its
    // own, which rounds differently from converting the corners at some resolutions.
    const RECT units[3] = {{4, 4, 80, 10}, {30, 20, 40, 14}, {4, 40, 60, 12}};
    for (int i = 0; i < 3; ++i) {
        HWND control = GetDlgItem(dialog, ids[i]);
        char cls[32] = {};
        GetClassNameA(control, cls, sizeof cls);
        gSeen.classes[i] = cls;
        GetWindowTextA(control, text, sizeof text);
        gSeen.texts[i] = text;
        gSeen.styles[i] = GetWindowLongA(control, GWL_STYLE);
        GetWindowRect(control, &gSeen.rects[i]);
        // A null source window means screen coordinates; the two points are the corners of the
        // rectangle, moved into the dialog's client area, where the template's positions count
        // from.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&gSeen.rects[i]), 2);
        RECT pixels = units[i];
        MapDialogRect(dialog, &pixels);
        gSeen.expected[i] = {pixels.left, pixels.top, pixels.left + pixels.right,
                             pixels.top + pixels.bottom};
    }
    // The 42 comes back as the result of DialogBoxIndirectParamA, which gives 0 or -1 when it
    // fails, so it proves that this procedure ran.
    EndDialog(dialog, 42);
    return TRUE;
}

TEST(DialogTemplateWin32, TheRealDialogManagerRunsAWrittenTemplate) {
    alignas(8) unsigned short block[256] = {};
    // The title's odd length leaves the first control to the alignment.
    unsigned short* p = WriteDialogTemplate(block, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 3, 10, 10,
                                            120, 60, L"Written", 8, L"MS Sans Serif");
    // Each writer returns where the next item starts, so the calls chain through p; their number
    // must equal the 3 given in the header.
    p = WriteDialogItemTemplate(p, WS_CHILD | WS_VISIBLE | SS_LEFT, 4, 4, 80, 10, 100, L"Hello",
                                static_cast<unsigned short>(0x0082));
    p = WriteDialogItemTemplate(p, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 20,
                                40, 14, IDOK, L"OK", L"Button");
    // With no class name the ordinal picks the class: 0x0081 is the edit control, as 0x0082 above
    // is the static one.
    WriteDialogItemTemplate(p, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT, 4, 40, 60, 12, 101,
                            L"abc", nullptr, 0x0081);
    gSeen = Seen{};
    INT_PTR result =
        DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(block),
                                nullptr, &InspectAndEnd, 0);
    ASSERT_EQ(result, 42) << "error " << GetLastError();
    EXPECT_EQ(gSeen.title, "Written");
    const char* classes[3] = {"Static", "Button", "Edit"};
    const char* texts[3] = {"Hello", "OK", "abc"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STRCASEEQ(gSeen.classes[i].c_str(), classes[i]) << i;
        EXPECT_EQ(gSeen.texts[i], texts[i]) << i;
        EXPECT_EQ(gSeen.rects[i].left, gSeen.expected[i].left) << i;
        EXPECT_EQ(gSeen.rects[i].top, gSeen.expected[i].top) << i;
        EXPECT_EQ(gSeen.rects[i].right, gSeen.expected[i].right) << i;
        EXPECT_EQ(gSeen.rects[i].bottom, gSeen.expected[i].bottom) << i;
        EXPECT_NE(gSeen.styles[i] & WS_VISIBLE, 0) << i;
    }
    // The low four bits of a button's style hold its type as a number, so they are compared whole.
    EXPECT_EQ(gSeen.styles[1] & 0xF, BS_DEFPUSHBUTTON);
}

} // namespace
