#include "output/layout_commands.h"

#include <algorithm>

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

TOPICSMITH_HANDLER(noindent_handler) { suppress_next_indent(cv); }

// The driver took the output name from the first @setfilename; later ones are passed over.
TOPICSMITH_HANDLER(setfilename_handler) {
  std::string ignored;
  read_line_argument(cv, ignored);
}

TOPICSMITH_HANDLER(skip_line_handler) { skip_past(cv, "\n"); }

TOPICSMITH_HANDLER(br_handler) {
  Input& in = cv.input;
  if (in.pos + 2 <= in.len && in.text[in.pos] == '{' && in.text[in.pos + 1] == '}') in.pos += 2;
  if (in.pos < in.len && in.text[in.pos] == '\n') {
    in.pos++;
    in.line++;
  }
  end_paragraph(cv);
}

TOPICSMITH_HANDLER(sp_handler) {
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

// The line is centred by its byte count, control text included, against the fill column.
TOPICSMITH_HANDLER(center_handler) {
  end_paragraph(cv);
  cv.output.fill_mode = 0;
  suppress_next_indent(cv);
  Pos line_start = paragraph_length(cv);
  suspend_flushing(cv);
  std::string text;
  read_line_argument(cv, text);
  interpret_text(cv, text);
  resume_flushing(cv);

  ByteBuffer& buffer = cv.output.paragraph_buffer;
  Pos length = paragraph_length(cv);
  // A trim inside the line (an environment's end trimming an item's blanks)
  // may cut below where the line began; the line then begins at the end.
  line_start = std::min(line_start, length);
  while (length > line_start && buffer[static_cast<std::size_t>(length - 1)] == '\n') length--;
  truncate_paragraph(cv, length);
  const long produced = length - line_start;
  const long room = static_cast<long>(cv.settings.fill_column) - 1;
  if (produced < room) {
    const long padding = (room - produced) / 2;
    buffer.insert(static_cast<std::size_t>(line_start), static_cast<std::size_t>(padding), ' ');
    paragraph_rewritten(cv);
    cv.reader.brace_frames.remap_after(line_start,
                                       [&](Pos at) { return at + static_cast<Pos>(padding); });
  }
  para_append_byte(cv, '\n');
  end_paragraph(cv);
  cv.output.fill_mode = 1;
}

TOPICSMITH_HANDLER(exdent_handler) {
  const int saved_indent = cv.format.indent_columns;
  if (cv.format.indent_columns != 0) cv.format.indent_columns -= cv.format.indent_step;
  std::string text;
  read_line_argument(cv, text);
  end_paragraph_tight(cv);
  interpret_text(cv, text);
  cv.format.indent_columns = saved_indent;
  end_paragraph_tight(cv);
}

TOPICSMITH_HANDLER(bye_handler) { cv.input.pos = cv.input.len; }

TOPICSMITH_HANDLER(paragraphindent_handler) {
  std::string text;
  read_line_argument(cv, text);
  if (apply_paragraph_indent(cv, text) != 0) report_located_error(cv, "Bad argument to @paragraphindent");
}
