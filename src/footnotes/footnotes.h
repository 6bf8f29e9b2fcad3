// Footnotes: marks in the text, the store of the current node, their output.
#pragma once

#include <vector>
#include <string>

#include "footnotes/footnote_braces.h"
#include "reader/handler.h"

struct Converter;

struct FootnoteEntry {
  std::string marker;  // the mark shown in the text
  std::string text;    // the raw markup between the braces, read when written
  // 0 for a footnote of the node's text, 1 for one defined while the store was written.
  int nesting = 0;
};

// A footnote defined inside the text of a footnote that was itself defined
// while the store was written is refused: a footnote that calls itself
// through a macro would otherwise never end.
inline constexpr int kMaxFootnoteNesting = 1;

struct Footnotes {
  // The footnotes of the current node, oldest first.
  std::vector<FootnoteEntry> footnotes;
  int footnote_count = 0;
  int footnote_number = 1;
  bool first_footnote_in_node = true;
  // Above 0 while output_footnotes writes the store, generated node line
  // included: a node line then neither writes nor clears the footnotes.
  int writing_footnote_node = 0;
  // While the store is written: the nesting of the footnote whose text is
  // read, else -1.
  int writing_nesting = -1;
  // While the store is written, footnotes defined in their texts are numbered
  // from here, out of reach of the reset that every node line makes.
  int output_number = 1;
  UnclosedBraces unclosed_braces;
};

// Sets footnote_style from a word ("separate"/"MN", "end"/"EN", any case): 0, or -1 if unknown.
int apply_footnote_style(Converter& cv, const std::string& word);
void footnotestyle_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Reads "[marker]{text}" itself, stores the footnote and writes its mark.
void footnote_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void store_footnote(Converter& cv, std::string marker, std::string text, int nesting = 0);
void clear_footnotes(Converter& cv);
// Writes the stored footnotes at the end of the node's topic or in a topic of their own.
void output_footnotes(Converter& cv);
