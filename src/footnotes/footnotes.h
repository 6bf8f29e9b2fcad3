// Footnotes: marks in the text, the store of the current node, their output.
#pragma once

#include <string>

#include "reader/handler.h"

struct Converter;

struct Footnotes {
  int footnote_count = 0;
  int footnote_number = 1;
};

// Sets footnote_style from a word ("separate"/"MN", "end"/"EN", any case): 0, or -1 if unknown.
int apply_footnote_style(Converter& cv, const std::string& word);
void footnotestyle_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void output_footnotes(Converter& cv);
void clear_footnotes(Converter& cv);
