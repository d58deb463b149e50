// Seam: file search, network provider, computer name.
#pragma once

#include "types.h"

namespace qv::sys {} // namespace qv::sys
