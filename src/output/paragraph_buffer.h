// The paragraph buffer: every byte of the RTF body passes through it and
// leaves in one write when its paragraph ends.
#pragma once

#include <string>
#include <string_view>

#include "driver/diagnostics.h"
#include "output/byte_buffer.h"
#include "output/windows_1252.h"
#include "reader/handler.h"

struct Converter;

// Character values beyond the input's signed bytes that put_char understands.
inline constexpr int NON_BREAKING_SPACE = 160;
inline constexpr int MARKED_PERIOD = 128 + '.';
inline constexpr int MARKED_EXCLAMATION = 128 + '!';
inline constexpr int MARKED_QUESTION = 128 + '?';

// A UTF-8 character that put_char is putting byte by byte, its bytes so far
// written as escapes at the buffer's end. Its next byte joins it only where
// nothing was written after them.
struct PendingCharacter {
  Pos start = -1;  // where its lead's escape begins; -1: none
  Pos end = 0;     // where its escapes end
  long paragraphs_flushed = 0;
  char32_t code = 0;
  int remaining = 0;  // continuation bytes still to come
  unsigned char low = 0x80, high = 0xBF;  // the range the next one must lie in
  int bytes = 0;      // bytes put so far
  long counted = 0;   // the columns they took
};

struct Output {
  ByteBuffer paragraph_buffer;  // its size is paragraph_length
  long out_column = 0;
  int fill_mode = 1;
  int non_breaking_depth = 0;
  int last_char = 0;
  int after_newline = 1;
  int pending_spaces = 0;
  int item_text_pending = 0;
  int flushing_ignored = 0;
  // RTF groups opened and not yet closed by the flushed text.
  long group_depth = 0;
  // Paragraphs written out so far: tells whether text held since a point is still whole.
  long paragraphs_flushed = 0;
  // The line breaker's memory: indices in [break_scan_low, break_scan_high)
  // hold no space and no newline, and break_scan_low - 1 is a newline or the
  // first byte, so no backward search needs to look below break_scan_high.
  Pos break_scan_low = 1;
  Pos break_scan_high = 1;
  PendingCharacter pending_character;
  // Whether the buffer may hold a marked character, which the flush converts.
  bool characters_marked = false;
  UnmappedCharacters unmapped_characters;  // for the input file being converted
};

Pos paragraph_length(const Converter& cv);

void put_char(Converter& cv, int c);
// put_char without its shortcut for plain text: what the shortcut must equal.
void put_char_in_general(Converter& cv, int c);
// put_char for each byte of text, taking runs of plain text in one step.
void put_text_run(Converter& cv, std::string_view text);
// put_text_run for text of printable ASCII bytes and spaces only, none of
// them a brace or a backslash: bytes that need no escape.
void put_plain_run(Converter& cv, std::string_view text);
void put_string(Converter& cv, std::string_view text);
void put_format(Converter& cv, const char* format, ...) TOPICSMITH_PRINTF(2, 3);
void para_append_byte(Converter& cv, char byte);
// Defined with the converter, inline: its texts are mostly literals, whose
// copy the compiler then makes without a call.
inline void emit_raw(Converter& cv, std::string_view text);
void emit_rawf(Converter& cv, const char* format, ...) TOPICSMITH_PRINTF(2, 3);
// An RTF control word with its number, as "%s%d" would print them.
void emit_control_word(Converter& cv, std::string_view word, long value);
void emit_escaped(Converter& cv, std::string_view text);
long char_width(const Converter& cv, int c);
// The columns c takes when it stands at column.
long char_width_at(const Converter& cv, int c, long column);
void trim_trailing_blanks(Converter& cv, int n);
// Cuts the buffer back to length bytes, keeping the pending brace starts inside it.
void truncate_paragraph(Converter& cv, Pos length);
// Tells the line breaker that bytes before the end were rewritten.
void paragraph_rewritten(Converter& cv);
void flush_paragraph(Converter& cv);
void suspend_flushing(Converter& cv);
void resume_flushing(Converter& cv);
void reset_paragraph(Converter& cv);
