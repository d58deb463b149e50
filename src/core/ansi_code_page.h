// The process's ANSI code page, in which every 8-bit text of the interface is: learnt
// from the platform once, and asked for only by text that needs it.
#pragma once

#include "code_page.h"

#include <cstddef>

namespace qv::core {

// The process's ANSI code page. Learnt on first use (GetACP, then GetCPInfo but for
// UTF-8) and kept, so that later calls cost GetACP and one read. When GetCPInfo fails
// the text is stepped a byte at a time, as in a single-byte code page, and nothing is
// kept: the next call asks again.
CodePage AnsiCodePage();

// The code page to step text in: the process's, but for a text that is all ASCII, which
// steps alike in every code page, the single-byte one, without asking the platform.
CodePage CodePageFor(const char* text);
CodePage CodePageFor(const char* a, const char* b);

// The bytes of a copy to keep when the first size - 1 bytes of text (none of them NUL)
// were copied into a buffer of size bytes and text may go on after them: all of them
// when the last is ASCII, else as CutLength cuts in the process's code page.
size_t KeptOfCut(const char* text, size_t size);

} // namespace qv::core
