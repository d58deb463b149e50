// Writing a packed DIB to a BMP file.
#pragma once

#include "sys/sys.h"

#include <cstdint>

namespace qv::bitmaps {

// The most that one write asks for: 32767, not 32768, bytes.
inline constexpr uint32_t kWriteChunk = 32767;

// Writes count bytes in writes of kWriteChunk bytes and one last write of the rest,
// stopping at the first write that writes fewer bytes than it asked for. count on
// success, 0 on failure (so a count of 0 gives 0 after one empty write).
uint32_t WriteFileInChunks(sys::FileHandle file, const void* data, uint32_t count);

} // namespace qv::bitmaps
