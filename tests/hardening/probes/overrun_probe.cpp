// A DLL built as qvcore.dll is, with the same flags, entry point and stack check pieces:
// one function whose frame a caller can overrun.
#include <windows.h>

#include <cstddef>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

// Copies `length` bytes of `text` into a 16-byte buffer of its own frame, byte by byte so
// that nothing checks the length on the way: more than 16 overrun the frame. Returns the
// sum of the bytes, which only a return can deliver.
extern "C" __declspec(dllexport) int CopyIntoFrame(const char* text, std::size_t length) {
    char buffer[16];
    volatile char* out = buffer;
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = text[i];
    }
    int sum = 0;
    for (std::size_t i = 0; i < sizeof buffer && i < length; ++i) {
        sum += out[i];
    }
    return sum;
}
