// The help files are read in Windows-1252; documents are written in UTF-8 or
// in a single-byte code. Each well-formed UTF-8 character (no overlong form,
// no surrogate, nothing past U+10FFFF) becomes its Windows-1252 byte, or "?"
// where that set lacks it; every other byte stays what it is, so that a
// document in Windows-1252 or Latin-1 reaches the help files unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct Converter;

// What a byte begins: how many continuation bytes a well-formed character
// needs after it, and the range its first continuation must lie in, which
// keeps out overlong forms, surrogates and code points past U+10FFFF.
struct Utf8Lead {
  int continuations = 0;  // 0: the byte begins no character
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t bits = 0;  // the code point's bits that the lead carries
};
Utf8Lead utf8_lead(unsigned char byte);

// A well-formed character: its code point and its length in bytes.
struct Utf8Character {
  char32_t code = 0;
  int length = 0;  // 0: no well-formed character begins there
};
Utf8Character decode_utf8(std::string_view text);

// The Windows-1252 byte of a code point from U+0080 on; 0 where the set lacks it.
unsigned char windows_1252_byte(char32_t code);

// The text in Windows-1252. The code point of each character written as "?"
// is added to unmapped, when given.
std::string to_windows_1252(std::string_view text, std::vector<char32_t>* unmapped = nullptr);

// The characters already reported as missing from the help file's set, for
// the input file being converted.
struct UnmappedCharacters {
  std::unordered_set<char32_t> reported;
};
// Warns, located where reading stands, that the help file's set lacks a
// character, once per character and input file.
void report_unmapped_character(Converter& cv, char32_t code);
// to_windows_1252 for text written into a file beside the RTF file, each
// character it lacks reported.
std::string help_file_text(Converter& cv, std::string_view text);

// In the paragraph buffer a text byte above 0x7F is an escape "\'hh", its
// file's byte. The escape that begins a well-formed character, its
// continuations following as escapes, is marked by lower-case hex digits
// ("\'c3\'A9"); the flush writes each marked character as its Windows-1252
// byte ("\'E9") or "?". Escapes of single bytes, and the non-breaking space
// "\'A0", are never marked, so they never join a character.

// Marks the escape that begins at escape.
void mark_character_escape(char* escape);
// The bytes of the marked character whose lead escape begins at at, or 0
// where none is marked or its continuations are no longer all there (the
// text was cut after it). code is set to its code point.
std::size_t marked_character_size(const char* at, const char* end, char32_t& code);
// The flush path: converts the marked characters of size bytes in place.
// Returns the size left, never larger.
std::size_t convert_marked_characters(char* bytes, std::size_t size);
// Text taken from the buffer as it is written, its marks taken off: the
// escapes byte by byte.
void unmark_characters(std::string& text);
