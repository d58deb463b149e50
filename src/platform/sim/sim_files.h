// Simulation control: the files family.
#pragma once

#include "../sys.h"

namespace qv::sim {} // namespace qv::sim
