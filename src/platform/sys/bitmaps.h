// Seam: GDI devices, bitmaps and palettes, movable memory blocks, file writing.
#pragma once

#include "types.h"

namespace qv::sys {} // namespace qv::sys
