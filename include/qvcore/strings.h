// qvcore: string routines on 8-bit, NUL-terminated strings.
//
// They work in place on buffers that the caller owns, allocate nothing, never fail and
// report nothing. Case-insensitive comparison folds the ASCII letters only: 'A'..'Z'
// equal 'a'..'z', and every other byte equals only itself, whatever the locale. Any
// thread may call them on buffers of its own.
#pragma once

#include "export.h"

extern "C" {

// Copies at most size - 1 characters of source into dest and terminates it: when the
// source ends first, the rest of dest's first size - 1 bytes is filled with NULs, and
// byte size - 1 is always NUL, so all size bytes of dest are written. The source is not
// read past its NUL or past its first size - 1 characters; source and dest must not
// overlap. A size of 0 writes nothing (there is no room even for the NUL). Returns dest.
QV_API char* strnzcpy(char* dest, const char* source, size_t size);

// Inserts insert at the position at, which lies inside a NUL-terminated string (at its
// NUL to append, at its first character to prepend): the text from at on, with its NUL,
// moves strlen(insert) bytes towards the end (an overlap-safe move) and insert, without
// its NUL, is copied to at. The text before at is not touched. The buffer must have room
// for strlen(at) + strlen(insert) + 1 bytes from at on, and insert must not lie in the
// part that moves; neither is checked. Returns at.
QV_API char* strins(char* at, const char* insert);

// The first position of text where find matches case-insensitively over its whole
// length, or null. An empty text gives null, even for an empty find; an empty find
// matches at the start of a non-empty text. Like strstr, the result points into text
// and carries text's constness no further: write through it only when text is writable.
QV_API char* substr(const char* text, const char* find);

// Removes every case-insensitive occurrence of remove from text, searching again from
// the start after each removal, so an occurrence that a removal creates by joining the
// text around it goes too ('aabb' less 'ab' is ''). An empty remove would match
// everywhere and remove nothing: the text is then left as it is and the call returns at
// once.
QV_API void remstring(char* text, const char* remove);
}
