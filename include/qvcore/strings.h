// qvcore: string routines on 8-bit, NUL-terminated strings.
//
// They work in place on buffers that the caller owns, allocate nothing, never fail and
// report nothing. Any thread may call them on buffers of its own.
//
// Text is in the process's ANSI code page and is read a character at a time: in a
// double-byte code page (932, 936, 949, 950) a lead byte and the byte after it are one
// character, whatever that byte is ('\', '|', '@' or a letter among them; a lead byte
// right before the NUL is a character of its own); in UTF-8 (65001) a well-formed
// sequence is one character, and every byte of an ill-formed or cut sequence is one of
// its own; in a single-byte code page every byte is a character, as before. ASCII is a
// character of its own in every code page, so text without a byte from 0x80 up never
// asks for the code page. Case-insensitive comparison folds the ASCII letters of
// single-byte characters only: 'A'..'Z' equal 'a'..'z', and every other byte, the
// second byte of a double-byte character included, equals only itself, whatever the
// locale. The code page is learnt from the platform once (GetCPInfo); if that fails the
// call steps byte by byte, as in a single-byte code page, and the next one asks again.
#pragma once

#include "export.h"

extern "C" {

// Copies at most size - 1 bytes of source into dest and terminates it: when the source
// ends first, the rest of dest's first size - 1 bytes is filled with NULs, and byte
// size - 1 is always NUL, so all size bytes of dest are written. The source is not read
// past its NUL or past its first size - 1 bytes; source and dest must not overlap. A
// size of 0 writes nothing (there is no room even for the NUL). Returns dest.
// A cut source keeps whole characters only: a character that does not end within the
// first size - 1 bytes is not copied, nor is one that might go on after them (a lead byte
// last among them, a UTF-8 sequence that they cut), since nothing after them is read; so
// a cut may copy fewer bytes, its place filled with NULs.
QV_API char* strnzcpy(char* dest, const char* source, size_t size);

// Inserts insert at the position at, which lies inside a NUL-terminated string (at its
// NUL to append, at its first character to prepend): the text from at on, with its NUL,
// moves strlen(insert) bytes towards the end (an overlap-safe move) and insert, without
// its NUL, is copied to at. The text before at is not touched. The buffer must have room
// for strlen(at) + strlen(insert) + 1 bytes from at on, and insert must not lie in the
// part that moves; neither is checked. Returns at.
QV_API char* strins(char* at, const char* insert);

// The first position of text where find matches case-insensitively over its whole length,
// or null. A match begins at a character of text and ends where one ends: the characters
// of find, each the same character (the same bytes, a single-byte one with ASCII letters
// folded), so a byte of find never matches inside a character of text ('a' is not found
// in the character 83 41 of 932). An empty text gives null, even for an empty find; an
// empty find matches at the start of a non-empty text. Like strstr, the result points
// into text and carries text's constness no further: write through it only when text is
// writable.
QV_API char* substr(const char* text, const char* find);

// Removes every case-insensitive occurrence of remove from text, as substr finds them
// (whole characters only), searching again from the start after each removal, so an
// occurrence that a removal creates by joining the text around it goes too ('aabb' less
// 'ab' is ''). An empty remove would match everywhere and remove nothing: the text is
// then left as it is and the call returns at once.
QV_API void remstring(char* text, const char* remove);
}
