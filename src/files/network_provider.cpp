#include "network_provider.h"

#include "../platform/sys.h"

namespace qv::files {

namespace {
NetworkProvider gProvider;
}

NetworkProvider& Provider() {
    return gProvider;
}

void ReleaseNetworkProvider() {
    if (gProvider.module != nullptr) {
        sys::FreeLibrary(gProvider.module);
    }
    gProvider.module = nullptr;
    gProvider.getUniversalName = nullptr;
}

} // namespace qv::files
