// The simulated platform's control interface, for tests: build the world that the
// library sees, make any operation fail, and count what is outstanding.
//
// Only the native build links the simulation; nothing in the library includes this.
#pragma once

#include "sim_core.h"
#include "sim_window.h"
#include "sim_loader.h"
#include "sim_time.h"
#include "sim_dialogs.h"
#include "sim_bitmaps.h"
#include "sim_files.h"
