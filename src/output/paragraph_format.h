// Opening and closing paragraphs with their RTF paragraph-format control words.
#pragma once

#include <array>
#include <cstddef>

#include "reader/handler.h"

struct Converter;

// A control word with its number as it was last written: paragraphs mostly
// open with the indents and stops of one before them, whose text is then
// copied instead of made again.
struct ControlWordMemo {
  static constexpr std::size_t kRoom = 16;  // a word of three bytes and any int
  int value = 0;
  std::size_t length = 0;  // none made yet while 0
  std::array<char, kRoom> text{};
};

struct OpeningWords {
  ControlWordMemo first_indent;
  ControlWordMemo left_indent;
  std::array<ControlWordMemo, 10> tab_stops;
};

// A paragraph opened ahead of its text, which can be taken back while none
// has come: a centred line's, opened before the line is read so that the
// line's own groups stand inside it, and an environment end's.
struct TentativeParagraph {
  long serial = 0;     // the paragraphs_opened of this one
  Pos start = 0;       // where its control words begin in the buffer
  Pos text_start = 0;  // where they end
  bool right_aligned = false;
  // What opening it changed.
  int suppress_indent = 0;
  int emitted_font = 0;
  long out_column = 0;
};

struct ParagraphFormat {
  int paragraph_open = 0;
  int indent_columns = 0;
  int indent_step = 5;
  int suppress_indent = 0;
  int suppress_paragraph_format = 1;
  int current_font = 0;
  int emitted_font = 0;
  int first_indent_twips = 0;
  int left_indent_twips = 0;
  std::array<int, 10> tab_stops{};
  int tab_stop_count = 0;
  int in_fixed_width_font = 0;
  int flush_right_depth = 0;
  int blank_lines = 1;
  int paragraph_restarted = 0;
  int restarted_empty = 0;
  // Paragraphs opened so far: tells whether the one open is still a given one.
  long paragraphs_opened = 0;
  // The paragraph that restart_paragraph opened last.
  TentativeParagraph restarted;
  OpeningWords opening_words;
};

// Opens a paragraph; one opened inside @flushright is right-aligned.
void open_paragraph(Converter& cv);
// Opens a paragraph as the first text character would, but writes no text.
void open_paragraph_as_text(Converter& cv);
// Opens a centred paragraph.
TentativeParagraph open_centred_paragraph(Converter& cv);
// If no text has followed the opening of paragraph and it is still open, its
// control words are taken out and the format is as it was before it opened.
void take_back_if_empty(Converter& cv, const TentativeParagraph& paragraph);
void end_paragraph(Converter& cv);
void end_paragraph_tight(Converter& cv);
void end_paragraph_spaced(Converter& cv, int blank_lines);
void restart_paragraph(Converter& cv);
void mark_line_start(Converter& cv);
