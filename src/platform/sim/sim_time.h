// Simulation control: the time family.
#pragma once

#include "../sys.h"

namespace qv::sim {} // namespace qv::sim
