// Footnotes: marks in the text, the store of the current node, their output.
#pragma once

#include <string>

#include "reader/handler.h"

struct Converter;

struct Footnotes {
  int footnote_count = 0;
  int footnote_number = 1;
  bool first_footnote_in_node = true;
  // Above 0 while output_footnotes has its generated node line read.
  int writing_footnote_node = 0;
};

// Sets footnote_style from a word ("separate"/"MN", "end"/"EN", any case): 0, or -1 if unknown.
int apply_footnote_style(Converter& cv, const std::string& word);
void footnotestyle_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void output_footnotes(Converter& cv);
void clear_footnotes(Converter& cv);
