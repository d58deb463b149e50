// A DLL built on the runtime layer's DLL form, as qvcore.dll is: a C initialiser, a global
// object with a constructor and a destructor, three function-local statics and a full
// exit table show what the layer's entry point and exit table do at load and unload.
#include <windows.h>

#include <stdlib.h>

#include "runtime_record.h"

namespace {

RuntimeRecord* gRecord;

void Note(int event) {
    if (gRecord != nullptr && gRecord->count < 8) {
        gRecord->events[gRecord->count++] = event;
    }
}

int gCInitialized;

int __cdecl InitializeC() {
    gCInitialized = 1;
    return 0;
}

#pragma section(".CRT$XIU", read)
__declspec(allocate(".CRT$XIU"))
    __attribute__((used)) int(__cdecl* const gCInitializer)() = InitializeC;

// Made by the C++ initialisers, after the C ones; destroyed through the exit table.
struct Global {
    Global() : value(gCInitialized != 0 ? 42 : -1) {}
    ~Global() { Note(kGlobalDestroyed); }
    int value;
};
Global gGlobal;
bool gMadeBeforeDllMain;

struct Static {
    int event;
    ~Static() { Note(event); }
};

void __cdecl Nothing() {}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gMadeBeforeDllMain = gGlobal.value == 42;
    } else if (reason == DLL_PROCESS_DETACH) {
        Note(kDllMainDetach);
    }
    return TRUE;
}

// 1 when the initialisers ran, in their order, before DllMain saw the attach.
extern "C" __declspec(dllexport) int ProbeInitialized() {
    return gMadeBeforeDllMain ? 1 : 0;
}

// Makes the three statics in order, and notes into `record` from now on.
extern "C" __declspec(dllexport) void ProbeMakeStatics(RuntimeRecord* record) {
    gRecord = record;
    static Static first{kStaticFirst};
    static Static second{kStaticSecond};
    static Static third{kStaticThird};
    (void)first;
    (void)second;
    (void)third;
}

// Registers functions until the exit table refuses one; returns how many it took. A null
// function is refused first.
extern "C" __declspec(dllexport) int ProbeFillExitTable() {
    if (atexit(nullptr) == 0) {
        return -1;
    }
    int taken = 0;
    while (taken < 1000 && atexit(Nothing) == 0) {
        ++taken;
    }
    return taken;
}
