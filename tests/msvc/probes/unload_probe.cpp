// A host DLL built in this ABI that imports qvcore.dll: it converts a path (which loads
// the network provider) and starts two periodicals made with new, then stays loaded until
// the program frees it, and qvcore.dll with it, with both still repeating. qvcore.dll's
// import of FreeLibrary is pointed at a wrapper that notes when the provider is freed.
#include <windows.h>

#include <qvcore/qvcore.h>

#include "support/module_image.h"
#include "unload_record.h"

namespace {

UnloadRecord* gRecord;
BOOL(WINAPI* gFreeLibrary)(HMODULE);

BOOL WINAPI NotingFreeLibrary(HMODULE module) {
    if (gRecord != nullptr && module == gRecord->provider) {
        gRecord->providerReleasedAt = ++gRecord->clock;
    }
    return gFreeLibrary(module);
}

class ProbePeriodical : public XPPeriodical {
public:
    ProbePeriodical(UnloadRecord* record, int serial)
        : XPPeriodical(0.02), mRecord(record), mSerial(serial) {}
    ~ProbePeriodical() override {
        if (mRecord->destroyed == 0) {
            // Killing it again fails when the timer's holder has already killed it.
            mRecord->timerGone = mRecord->timerId != 0 && !KillTimer(nullptr, mRecord->timerId);
        }
        if (mRecord->destroyed < 2) {
            mRecord->order[mRecord->destroyed] = mSerial;
            mRecord->destroyedAt[mRecord->destroyed] = ++mRecord->clock;
        }
        ++mRecord->destroyed;
    }
    void DoPeriodicTask() override { ++mRecord->ticks; }

private:
    UnloadRecord* mRecord;
    int mSerial;
};

} // namespace

extern "C" __declspec(dllexport) int StartProbe(UnloadRecord* record) {
    gRecord = record;
    gFreeLibrary = reinterpret_cast<BOOL(WINAPI*)(HMODULE)>(
        qvmsvc::PatchImport(GetModuleHandleA("qvcore.dll"), "kernel32.dll", "FreeLibrary",
                            reinterpret_cast<void*>(NotingFreeLibrary)));
    char unc[MAX_PATH];
    if (gFreeLibrary == nullptr ||
        !ConvertDOSFilenameToUNCFilename("C:\\windows", unc, sizeof unc)) {
        return 0;
    }
    record->provider = GetModuleHandleA("mpr.dll");
    bool first = (new ProbePeriodical(record, 1))->StartRepeating();
    bool second = (new ProbePeriodical(record, 2))->StartRepeating();
    return first && second ? 1 : 0;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
