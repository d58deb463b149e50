// Simulation control: the bitmaps family.
#pragma once

#include "../sys.h"

namespace qv::sim {} // namespace qv::sim
