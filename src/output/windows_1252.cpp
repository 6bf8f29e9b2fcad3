/*
 * Turns text in UTF-8, or in a mix of UTF-8 and single bytes, into Windows-1252, both as raw bytes
 * and as RTF escapes in a buffer. Both paths take their rules from utf8_lead, and their result
 * from windows_1252_byte, so they agree on what forms a character. Raw text goes through
 * decode_utf8 in one pass. Buffered text must first have its lead escapes marked by
 * mark_character_escape; convert_marked_characters then rewrites the marked characters, while
 * unmark_characters only takes the marks off. The one lasting state is the set of reported code
 * points, kept in the Converter.
 */
#include "output/windows_1252.h"

#include <array>
#include <cstring>

#include "converter.h"

namespace {

// The code points of Windows-1252's bytes 0x80 to 0x9F; 0 where it has none.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool is_continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte of the escape "\'hh" at at, or -1 where none stands there.
int escaped_byte(const char* at, const char* end) {
  // The length is tested first, so that none of the four bytes is read past end.
  if (end - at < 4 || at[0] != '\\' || at[1] != '\'') return -1;
  const int high = hex_value(at[2]);
  const int low = hex_value(at[3]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A marked escape has a lower-case first digit; a lead's is c, d, e or f.
bool is_marked_escape(const char* at, const char* end) {
  return end - at >= 4 && at[0] == '\\' && at[1] == '\'' && at[2] >= 'c' && at[2] <= 'f';
}

char to_upper(char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; }

char* write_escape(char* out, unsigned char byte) {
  out[0] = '\\';
  out[1] = '\'';
  // The digits come out in upper case, so a written escape is never taken for a marked one.
  out[2] = kHexDigits[byte >> 4];
  out[3] = kHexDigits[byte & 15];
  return out + 4;
}

}  // namespace

Utf8Lead utf8_lead(unsigned char byte) {
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms; they fall through to
  // the empty lead at the end.
  if (byte >= 0xC2 && byte <= 0xDF) return Utf8Lead{1, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1F)};
  if (byte >= 0xE0 && byte <= 0xEF) {
    const char32_t bits = byte & 0x0F;
    if (byte == 0xE0) return Utf8Lead{2, 0xA0, 0xBF, bits};  // below: overlong
    if (byte == 0xED) return Utf8Lead{2, 0x80, 0x9F, bits};  // above: surrogates
    return Utf8Lead{2, 0x80, 0xBF, bits};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    const char32_t bits = byte & 0x07;
    if (byte == 0xF0) return Utf8Lead{3, 0x90, 0xBF, bits};  // below: overlong
    if (byte == 0xF4) return Utf8Lead{3, 0x80, 0x8F, bits};  // above: past U+10FFFF
    return Utf8Lead{3, 0x80, 0xBF, bits};
  }
  return Utf8Lead{};
}

Utf8Character decode_utf8(std::string_view text) {
  if (text.empty()) return {};
  const Utf8Lead lead = utf8_lead(static_cast<unsigned char>(text[0]));
  // Once this test passes, the loop can index every continuation without a further bounds check.
  if (lead.continuations == 0 || text.size() <= static_cast<std::size_t>(lead.continuations)) return {};
  char32_t code = lead.bits;
  for (int i = 1; i <= lead.continuations; i++) {
    const unsigned char byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    // Only the first continuation has a range that depends on the lead; the later ones may be
    // anything from 0x80 to 0xBF.
    if (i == 1 ? byte < lead.low || byte > lead.high : !is_continuation(byte)) return {};
    // Each continuation adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    code = code << 6 | (byte & 0x3F);
  }
  return Utf8Character{code, lead.continuations + 1};
}

unsigned char windows_1252_byte(char32_t code) {
  if (code >= 0xA0 && code <= 0xFF) return static_cast<unsigned char>(code);
  for (std::size_t i = 0; i < kHighControls.size(); i++) {
    // The test for 0 keeps code 0 from matching the table's gaps. U+201C stands at index 19, which
    // gives 0x93.
    if (kHighControls[i] == code && code != 0) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

std::string to_windows_1252(std::string_view text, std::vector<char32_t>* unmapped) {
  std::string converted;
  // The result is never longer than the text, since a character of two to four bytes becomes one.
  converted.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // ASCII skips the decoder; its empty character has length 0 and takes the same copying branch
    // as a stray byte.
    const Utf8Character character = static_cast<unsigned char>(text[i]) < 0x80 ? Utf8Character{} : decode_utf8(text.substr(i));
    if (character.length == 0) {
      converted.push_back(text[i++]);
      continue;
    }
    const unsigned char byte = windows_1252_byte(character.code);
    // Repeats are kept, in text order; report_unmapped_character is what drops them.
    if (byte == 0 && unmapped != nullptr) unmapped->push_back(character.code);
    converted.push_back(byte != 0 ? static_cast<char>(byte) : '?');
    i += static_cast<std::size_t>(character.length);
  }
  return converted;
}

void report_unmapped_character(Converter& cv, char32_t code) {
  // With warnings off the test stops before the insert, so the code point is not recorded as
  // reported.
  if (!cv.settings.warnings_enabled || !cv.output.unmapped_characters.reported.insert(code).second) return;
  report_warning(cv, "Character U+%04X has no form in the help file's character set; `?' written",
                 static_cast<unsigned>(code));
}

std::string help_file_text(Converter& cv, std::string_view text) {
  std::vector<char32_t> unmapped;
  std::string converted = to_windows_1252(text, &unmapped);
  for (char32_t code : unmapped) report_unmapped_character(cv, code);
  return converted;
}

void mark_character_escape(char* escape) {
  // The lead of a well-formed character lies from 0xC2 to 0xF4, so its first digit is a letter and
  // the change of case always shows.
  escape[2] = to_lower(escape[2]);
  escape[3] = to_lower(escape[3]);
}

std::size_t marked_character_size(const char* at, const char* end, char32_t& code) {
  if (!is_marked_escape(at, end)) return 0;
  const Utf8Lead lead = utf8_lead(static_cast<unsigned char>(escaped_byte(at, end)));
  if (lead.continuations == 0) return 0;
  // code is changed from here on even if a later escape fails, so it counts only when the size
  // returned is not 0.
  code = lead.bits;
  for (int i = 1; i <= lead.continuations; i++) {
    // The escape before this one was found whole, so the pointer is at most end.
    const int byte = escaped_byte(at + 4 * i, end);
    if (byte < 0 || (i == 1 ? byte < lead.low || byte > lead.high : !is_continuation(static_cast<unsigned char>(byte)))) {
      return 0;
    }
    code = code << 6 | static_cast<char32_t>(byte & 0x3F);
  }
  return 4 * static_cast<std::size_t>(lead.continuations + 1);
}

// Text is copied from one backslash to the next; a backslash and the byte
// after it go together, so that "\\'" never reads as an escape.
std::size_t convert_marked_characters(char* bytes, std::size_t size) {
  // to never passes from: a marked character takes at least eight bytes and leaves four or one,
  // and the other branches write as much as they read. That is what makes the work in place
  // possible.
  const char* from = bytes;
  const char* const end = bytes + size;
  char* to = bytes;
  while (from < end) {
    const char* backslash = static_cast<const char*>(std::memchr(from, '\\', static_cast<std::size_t>(end - from)));
    if (backslash == nullptr) backslash = end;
    // Nothing needs moving until a first character has shrunk the text; after that the two ranges
    // may overlap, hence memmove.
    if (to != from) std::memmove(to, from, static_cast<std::size_t>(backslash - from));
    to += backslash - from;
    from = backslash;
    if (from == end) break;
    char32_t code = 0;
    if (const std::size_t length = marked_character_size(from, end, code)) {
      const unsigned char byte = windows_1252_byte(code);
      if (byte != 0) {
        to = write_escape(to, byte);
      } else {
        *to++ = '?';
      }
      from += length;
    } else if (is_marked_escape(from, end)) {
      // A lead whose continuations were cut off: the byte as itself.
      to = write_escape(to, static_cast<unsigned char>(escaped_byte(from, end)));
      from += 4;
    } else {
      // A backslash that ends the buffer has no byte after it and is taken alone.
      const std::size_t taken = end - from >= 2 ? 2 : 1;
      std::memmove(to, from, taken);
      to += taken;
      from += taken;
    }
  }
  return static_cast<std::size_t>(to - bytes);
}

void unmark_characters(std::string& text) {
  // The pointers stay good through the loop, because letters change in place and the size does
  // not.
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (std::size_t i = 0; i < text.size(); i++) {
    if (text[i] != '\\') continue;
    if (is_marked_escape(begin + i, end)) {
      text[i + 2] = to_upper(text[i + 2]);
      text[i + 3] = to_upper(text[i + 3]);
    }
    // Steps over the byte after the backslash too, so the second of two backslashes is not tested
    // as an escape's start.
    i++;
  }
}
