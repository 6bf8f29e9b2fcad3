// A byte that RTF text does not hold as it is (a brace, a backslash, a byte
// above 0x7F) is written as its escape: a backslash, an apostrophe and two
// upper-case hex digits.
#pragma once

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr bool needs_hex_escape(unsigned char byte) {
  return byte >= 0x80 || byte == '{' || byte == '}' || byte == '\\';
}

// Writes the four bytes of byte's escape at out and returns their end.
inline char* write_hex_escape(char* out, unsigned char byte) {
  out[0] = '\\';
  out[1] = '\'';
  out[2] = kHexDigits[byte >> 4];
  out[3] = kHexDigits[byte & 15];
  return out + 4;
}
