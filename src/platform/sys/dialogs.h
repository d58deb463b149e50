// Seam: dialogs from in-memory templates, window enabling and enumeration, text extents.
#pragma once

#include "types.h"

namespace qv::sys {} // namespace qv::sys
