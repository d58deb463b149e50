// Simulation control: the dialogs family.
#pragma once

#include "../sys.h"

namespace qv::sim {} // namespace qv::sim
