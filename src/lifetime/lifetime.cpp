#include "lifetime.h"

#include "../files/network_provider.h"
#include "../time/periodical_statics.h"

#include "sys/kernel/system.h"

namespace qv::core {

namespace {
void* gInstance;
}

int LibraryEntry(void* instance, uint32_t reason, void* /*reserved*/) {
    switch (reason) {
    case sys::kDllProcessAttach:
        gInstance = instance;
        return 1;
    case sys::kDllProcessDetach:
        files::ReleaseNetworkProvider();
        time::EndPeriodicalStatics();
        return 0;
    default:
        return 0;
    }
}

void* LibraryInstance() {
    return gInstance;
}

} // namespace qv::core
