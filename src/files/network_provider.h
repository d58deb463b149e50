// The network provider library ("mpr.dll") and its universal-name function: loaded on
// the first UNC conversion, kept until the library unloads.
#pragma once

#include <qvcore/export.h>

namespace qv::files {

// Filled together and emptied together: the function is used only while the module
// is set.
struct NetworkProvider {
    HMODULE module;
    FARPROC getUniversalName;
};

NetworkProvider& Provider();

// True when the provider is loaded, loading it now if it is not. A failed load leaves
// the slot empty, so the next call tries again.
bool MakeNetworkProviderReady();

// Called by the detach step: releases the module if it is loaded and empties the slot.
void ReleaseNetworkProvider();

} // namespace qv::files
