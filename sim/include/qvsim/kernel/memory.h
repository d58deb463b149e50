// The simulated platform's control interface, kernel: movable memory blocks.
#pragma once

#include "../world.h"

namespace qv::sim {

// The lock count of a live block, or -1 when the handle names none.
int GlobalLockCount(HGLOBAL block);

} // namespace qv::sim
