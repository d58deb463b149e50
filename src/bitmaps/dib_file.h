// Writing a packed DIB to a BMP file.
#pragma once

#include "../platform/sys.h"

#include <cstdint>

namespace qv::bitmaps {

// SaveDIB's result codes.
inline constexpr unsigned short kSaveDibDone = 0;
inline constexpr unsigned short kSaveDibUnusable = 3;
inline constexpr unsigned short kSaveDibWriteFailed = 4;
inline constexpr unsigned short kSaveDibNoHandle = 20;

// The most that one write asks for: 32767, not 32768, bytes.
inline constexpr uint32_t kWriteChunk = 32767;

// Writes count bytes in writes of kWriteChunk bytes and one last write of the rest,
// stopping at the first write that writes fewer bytes than it asked for. count on
// success, 0 on failure (so a count of 0 gives 0 after one empty write).
uint32_t WriteFileInChunks(sys::FileHandle file, const void* data, uint32_t count);

} // namespace qv::bitmaps
