// Loads the native shared library with dlopen and unloads it with dlclose: the load
// hook records the instance, the unload hook releases the network provider (and only
// when it was loaded).
#include "support/dlopen_program.h"

using qvtest::Check;
using qvtest::Events;
using qvtest::Symbol;

namespace {

struct ProviderSlot {
    void* module;
    void* function;
};

using SetSink = void (*)(void (*)(const char*));
const char kSetSink[] = "_ZN2qv3sim12SetEventSinkEPFvPKcE";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s libqvcore.so\n", argv[0]);
        return 2;
    }

    // Loaded and unloaded without any other call: nothing is released.
    void* library = qvtest::Open(argv[1]);
    if (library == nullptr) {
        return 1;
    }
    auto instance = Symbol<void* (*)()>(library, "_ZN2qv4core15LibraryInstanceEv");
    auto setSink = Symbol<SetSink>(library, kSetSink);
    if (qvtest::Failures() != 0) {
        return 1;
    }
    Check(instance() != nullptr, "the load hook recorded the instance");
    setSink(&qvtest::EventSink);
    Check(dlclose(library) == 0, "dlclose");
    Check(Events().empty(), "an unused library releases nothing at unload");

    // With the provider slot filled, the unload hook releases it.
    library = qvtest::Open(argv[1]);
    if (library == nullptr) {
        return 1;
    }
    auto provider = Symbol<ProviderSlot& (*)()>(library, "_ZN2qv5files8ProviderEv");
    setSink = Symbol<SetSink>(library, kSetSink);
    if (qvtest::Failures() != 0) {
        return 1;
    }
    setSink(&qvtest::EventSink);
    provider().module = reinterpret_cast<void*>(0x7777000);
    Events().clear();
    Check(dlclose(library) == 0, "dlclose");
    Check(Events().size() == 1 && Events()[0].rfind("FreeLibrary", 0) == 0,
          "the unload hook released the provider once");
    return qvtest::Finish("lifetime");
}
