#include "output/layout_commands.h"

#include <algorithm>
#include <string>

#include "converter.h"
#include "reader/scanning.h"

// More blank lines than this from one @sp would only make the output grow
// without bound; a page of them is plenty.
static constexpr int kMaxSpaceLines = 1000;

void suppress_next_indent(Converter& cv) {
  if (cv.format.suppress_indent == 0) cv.format.suppress_indent = -1;
}

int apply_paragraph_indent(Converter& cv, const std::string& text) {
  if (text == "asis") {
    cv.settings.paragraph_indent = 0;
    return 0;
  }
  if (text == "none") {
    cv.settings.paragraph_indent = -1;
    return 0;
  }
  int number = 0;
  if (!parse_leading_int(text.c_str(), number)) return -1;
  cv.settings.paragraph_indent = number == 0 ? -1 : number;
  return 0;
}

void noindent_handler(Converter& cv, HandlerPhase, Pos, Pos) { suppress_next_indent(cv); }

// The driver took the output name from the first @setfilename; later ones are passed over.
void setfilename_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string ignored;
  read_line_argument(cv, ignored);
}

void skip_line_handler(Converter& cv, HandlerPhase, Pos, Pos) { skip_past(cv, "\n"); }

void br_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  Input& in = cv.input;
  if (in.pos + 2 <= in.len && in.text[in.pos] == '{' && in.text[in.pos + 1] == '}') in.pos += 2;
  if (in.pos < in.len && in.text[in.pos] == '\n') {
    in.pos++;
    in.line++;
  }
  end_paragraph(cv);
}

void sp_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string text;
  read_line_argument(cv, text);
  int lines = 0;
  if (!parse_leading_int(text.c_str(), lines)) {
    report_located_error(cv, "%csp requires a positive numeric argument", '@');
    return;
  }
  lines = std::clamp(lines, 0, kMaxSpaceLines);
  for (int i = 0; i < lines; i++) put_char(cv, '\n');
}

// The line is a paragraph of its own, centred by the paragraph's format. In
// an item's paragraph, or after a topic header whose heading has not come,
// it joins that paragraph instead.
void center_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  end_paragraph(cv);
  cv.output.fill_mode = 0;
  suppress_next_indent(cv);
  const bool own_paragraph = !cv.output.item_text_pending && cv.topic.topic_title_pending <= 0;
  TentativeParagraph centred;
  if (own_paragraph) centred = open_centred_paragraph(cv);
  std::string text;
  read_line_argument(cv, text);
  interpret_text(cv, text);
  if (own_paragraph) take_back_if_empty(cv, centred);
  end_paragraph(cv);
  cv.output.fill_mode = 1;
}

void exdent_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  const int saved_indent = cv.format.indent_columns;
  if (cv.format.indent_columns != 0) cv.format.indent_columns -= cv.format.indent_step;
  std::string text;
  read_line_argument(cv, text);
  end_paragraph_tight(cv);
  interpret_text(cv, text);
  cv.format.indent_columns = saved_indent;
  end_paragraph_tight(cv);
}

void bye_handler(Converter& cv, HandlerPhase, Pos, Pos) { cv.input.pos = cv.input.len; }

void paragraphindent_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string text;
  read_line_argument(cv, text);
  if (apply_paragraph_indent(cv, text) != 0) report_located_error(cv, "Bad argument to @paragraphindent");
}
