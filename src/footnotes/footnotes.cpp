#include "footnotes/footnotes.h"

#include <strings.h>

#include "converter.h"
#include "reader/scanning.h"

int apply_footnote_style(Converter& cv, const std::string& word) {
  const char* w = word.c_str();
  if (strcasecmp(w, "separate") == 0 || strcasecmp(w, "MN") == 0) {
    cv.settings.footnote_style = FOOTNOTE_STYLE_SEPARATE;
    return 0;
  }
  if (strcasecmp(w, "end") == 0 || strcasecmp(w, "EN") == 0) {
    cv.settings.footnote_style = FOOTNOTE_STYLE_END;
    return 0;
  }
  return -1;
}

void footnotestyle_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string word;
  read_line_argument(cv, word);
  if (apply_footnote_style(cv, word) == -1) report_located_error(cv, "Bad argument to @footnotestyle");
}

// The footnote store is filled by @footnote; until that command exists it stays empty.
void output_footnotes(Converter&) {}
void clear_footnotes(Converter& cv) { cv.footnotes.footnote_count = 0; }
