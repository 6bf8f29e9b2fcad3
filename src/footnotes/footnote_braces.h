// Finding the brace that closes a footnote's text.
#pragma once

#include <utility>
#include <vector>

struct Input;

struct BracedText {
  long close = -1;   // the closing brace, or -1 when the input ends first
  int newlines = 0;  // newlines between the opening brace and the close (or the end)
};

// Unclosed footnote braces leave the reader inside the text that the failed
// scan covered, so the next footnote there would scan to the end again: many
// unclosed footnotes would cost time quadratic in the input. A failed scan
// therefore works out, in one backward pass, every opening brace after it in
// the same source whose scan would fail too.
struct UnclosedBraces {
  unsigned serial = 0;
  const char* text = nullptr;
  long len = -1;
  long from = -1;  // the scan that failed first; the list covers the braces from here on
  std::vector<std::pair<long, int>> failing;  // brace position, newlines up to the end; ascending
};

// The text opened by the "{" at in.text[open], braces nested, newlines counted.
BracedText scan_braced_text(const Input& in, long open, UnclosedBraces& unclosed);
