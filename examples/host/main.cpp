// qvdemo: a small host that loads qvcore.dll and reports what each family answers.
#include <windows.h>

#include <qvcore/errors.h>
#include <qvcore/memory.h>
#include <qvcore/version.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

void Section(const char* title) {
    std::printf("\n== %s ==\n", title);
}

// A message text without its line end, for one readable report line.
void PrintText(long code) {
    const char* text = XPGetErrorString(code);
    size_t n = std::strcspn(text, "\r\n");
    std::printf("  %-6ld -> XPError %-4d \"%.*s\"\n", code, static_cast<int>(XPGetError(code)),
                static_cast<int>(n), text);
}

} // namespace

int main() {
    std::printf("qvdemo: a host of qvcore.dll\n");

    Section("error codes and texts");
    for (long code : {0L, 2L, 5L, 8L, 183L, 2250L, 0x20001234L}) {
        PrintText(code);
    }
    std::printf("  XPErrNoAccess maps back to system error %ld\n", XPGetSysError(XPErrNoAccess));

    Section("platform version");
    std::printf("  OSEqualWin162 %d, OSEqualChicago2 %d, OSEqualNT2 %d\n", OSEqualWin162(),
                OSEqualChicago2(), OSEqualNT2());
    std::printf("  OSSupportsAVI %d, IsWin95Shell %s\n", OSSupportsAVI(),
                IsWin95Shell() ? "true" : "false");

    Section("memory");
    char* copy = AllocString("a string copied by the library");
    std::printf("  AllocString: \"%s\"\n", copy != nullptr ? copy : "(null)");
    FreeMemory(copy);

    std::printf("\nqvdemo: done\n");
    return 0;
}
