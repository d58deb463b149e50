// Unloads the native library with two periodicals repeating. A probe library, made by
// the test and loaded with dlopen, starts two periodicals made with `new`; dlclose of the
// probe then unloads libqvcore as well. At unload the timer holder must end first and
// kill the shared timer, then the repeater queue must delete both periodicals. Symbols
// of libqvcore are found with dlsym by their Itanium names.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;
void Sink(const char* event) {
    gEvents.emplace_back(event);
}

int gFailures;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++gFailures;
    }
}

void* Symbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (address == nullptr) {
        std::fprintf(stderr, "missing symbol %s\n", name);
        ++gFailures;
    }
    return address;
}

void PrintEvents() {
    for (const std::string& e : gEvents) {
        std::fprintf(stderr, "  event: %s\n", e.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s libqvcore.so\n", argv[0]);
        return 2;
    }
    std::string qvcore = argv[1];
    std::string probePath = qvcore.substr(0, qvcore.rfind('/') + 1) + "libperiodical_probe.so";

    void* probe = dlopen(probePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (probe == nullptr) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    auto start = reinterpret_cast<int (*)()>(Symbol(probe, "StartProbePeriodicals"));
    auto setSink = reinterpret_cast<void (*)(void (*)(const char*))>(
        Symbol(probe, "_ZN2qv3sim12SetEventSinkEPFvPKcE"));
    auto fire = reinterpret_cast<int (*)()>(Symbol(probe, "_ZN2qv3sim10FireTimersEv"));
    auto advance = reinterpret_cast<void (*)(double)>(Symbol(probe, "_ZN2qv3sim13AdvanceClocksEd"));
    if (gFailures != 0) {
        return 1;
    }
    setSink(&Sink);

    Check(start() == 1, "both periodicals start repeating");
    Check(gEvents.size() == 1 && gEvents[0].rfind("SetTimer ", 0) == 0, "one shared timer");
    std::string id = gEvents.empty() ? "?" : gEvents[0].substr(9);
    advance(0.01);
    Check(fire() == 1, "one tick delivered");
    Check(gEvents.size() == 3 && gEvents[1] == "tick a" && gEvents[2] == "tick b",
          "the tick reached both periodicals");

    gEvents.clear();
    Check(dlclose(probe) == 0, "dlclose");
    Check(gEvents == std::vector<std::string>{"KillTimer " + id, "~a", "~b"},
          "at unload the timer is killed first, then both periodicals are deleted");
    Check(dlopen(qvcore.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr,
          "libqvcore was unloaded with the probe");
    if (gFailures != 0) {
        PrintEvents();
    }

    std::printf("%s\n", gFailures == 0 ? "time unload: passed" : "time unload: FAILED");
    return gFailures == 0 ? 0 : 1;
}
