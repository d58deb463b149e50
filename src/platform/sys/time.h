// Seam: processor count, counters, system time and thread timers.
#pragma once

#include "types.h"

namespace qv::sys {} // namespace qv::sys
