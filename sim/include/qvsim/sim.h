// The simulated platform's control interface, for tests: build the world that the
// library sees, make any operation fail, and count what is outstanding. One header per
// area of the seam, all included here. Nothing else of the simulation is visible outside
// it, and nothing in the library includes this.
#pragma once

#include "world.h"

#include "kernel/files.h"
#include "kernel/loader.h"
#include "kernel/memory.h"
#include "kernel/system.h"
#include "kernel/time.h"
#include "user/dialogs.h"
#include "user/window.h"
#include "gdi.h"
#include "network.h"
#include "runtime.h"
#include "trace.h"
