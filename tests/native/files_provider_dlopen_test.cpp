// Loads the native shared library with dlopen, makes a real UNC conversion load the
// network provider, and unloads the library with dlclose: the unload hook releases the
// provider that the conversion loaded, once. A library whose conversions never got the
// provider (it failed to load) releases nothing.
#include "support/dlopen_program.h"

#include <qvsim/sim.h>

#include <cstring>

using qvtest::Check;
using qvtest::Events;

namespace {

using Convert = bool (*)(const char*, char*, size_t);
using SetSink = void (*)(void (*)(const char*));
using FailCall = decltype(&qv::sim::FailCall);

struct Library {
    void* handle = nullptr;
    Convert convert = nullptr;
    SetSink setSink = nullptr;
    FailCall failCall = nullptr;
};

bool Open(const char* path, Library* library) {
    library->handle = qvtest::Open(path);
    if (library->handle == nullptr) {
        return false;
    }
    library->convert =
        qvtest::Symbol<Convert>(library->handle, "_Z31ConvertDOSFilenameToUNCFilenamePKcPcm");
    library->setSink = qvtest::Symbol<SetSink>(library->handle, "_ZN2qv3sim12SetEventSinkEPFvPKcE");
    library->failCall = qvtest::Symbol<FailCall>(library->handle, "_ZN2qv3sim8FailCallENS0_2OpEjb");
    return qvtest::Failures() == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s libqvcore.so\n", argv[0]);
        return 2;
    }

    // A conversion loads the provider of the default simulated world; unloading the
    // library releases it.
    Library library;
    if (!Open(argv[1], &library)) {
        return 1;
    }
    library.setSink(&qvtest::EventSink);
    char out[64];
    Check(library.convert("C:\\dir\\file.txt", out, sizeof out), "the conversion succeeds");
    Check(std::strcmp(out, "\\\\HOST\\C$\\dir\\file.txt") == 0, "the administrative share name");
    Check(library.convert("D:\\x", out, sizeof out), "a second conversion");
    Check(Events().empty(), "the provider stays loaded between conversions");
    Check(dlclose(library.handle) == 0, "dlclose");
    Check(Events().size() == 1 && Events()[0] == "FreeLibrary mpr.dll",
          "the unload hook released the provider once");

    // A provider that failed to load leaves nothing to release.
    Events().clear();
    if (!Open(argv[1], &library)) {
        return 1;
    }
    library.setSink(&qvtest::EventSink);
    library.failCall(qv::sim::Op::LoadLibraryExA, 1, true);
    Check(!library.convert("C:\\dir\\file.txt", out, sizeof out), "no provider, no conversion");
    Check(dlclose(library.handle) == 0, "dlclose");
    Check(Events().empty(), "nothing released at unload");

    return qvtest::Finish("files provider");
}
