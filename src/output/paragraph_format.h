// Opening and closing paragraphs with their RTF paragraph-format control words.
#pragma once

#include <array>
#include <cstddef>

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
  OpeningWords opening_words;
};

void open_paragraph(Converter& cv);
void end_paragraph(Converter& cv);
void end_paragraph_tight(Converter& cv);
void end_paragraph_spaced(Converter& cv, int blank_lines);
void restart_paragraph(Converter& cv);
void mark_line_start(Converter& cv);
void right_justify_paragraph(Converter& cv);
