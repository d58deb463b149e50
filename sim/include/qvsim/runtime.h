// The simulated platform's control interface: the C runtime's heap and formatter.
#pragma once

#include "world.h"

namespace qv::sim {

// ---- heap ------------------------------------------------------------------------

// With a byte of 0 to 255, every new block is filled with it (as debug heaps do), so a
// test can tell a block that was not cleared; -1 (the default) leaves new blocks as the
// C library gives them.
void FillNewHeapBlocks(int byte);

// With recording on, every crt_free is logged (in order), until Reset.
void RecordHeapFrees(bool on);
const std::vector<void*>& HeapFrees();

// ---- the formatter -------------------------------------------------------------

// The size given to every _vsnprintf call, in order.
const std::vector<size_t>& FormatSizes();

} // namespace qv::sim
