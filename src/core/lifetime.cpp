/*
 * Records the library's instance handle when the process attaches, hands it out on request, and
 * releases the network provider when the process detaches.
 */
#include "lifetime.h"

#include "../files/network_provider.h"

namespace qv::core {

namespace {
void* gInstance;
}

int LibraryEntry(void* instance, uint32_t reason, void* /*reserved*/) {
    switch (reason) {
    case kProcessAttach:
        gInstance = instance;
        return 1;
    case kProcessDetach:
        files::ReleaseNetworkProvider();
        return 0;
    default:
        return 0;
    }
}

void* LibraryInstance() {
    return gInstance;
}

} // namespace qv::core
