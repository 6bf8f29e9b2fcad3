/*
 * Turns sectioning and heading commands into RTF headings, and tells which level a piece of text
 * opens at. The two halves share only the offset in cv.nodes: the raise and lower handlers move
 * it, and section_level_at adds it to the level found in the table. The heading handlers all end
 * in write_heading, which also writes the topic's title while topic_title_pending is above 0.
 */
#include "nodes/sectioning.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "converter.h"
#include "environments/insertions.h"
#include "environments/simple_commands.h"
#include "nodes/node_titles.h"
#include "reader/scanning.h"

// The null row must stay last: kSectionRows leaves out exactly one row, and loops over the table
// stop at it.
const SectionLevel section_table[] = {
    {"unnumberedsubsubsec", 5}, {"unnumberedsubsec", 4}, {"unnumberedsec", 3},
    {"unnumbered", 2},          {"appendixsubsubsec", 5}, {"appendixsubsec", 4},
    {"appendixsec", 3},         {"appendixsection", 3},  {"appendix", 2},
    {"subsubsec", 5},           {"subsubsection", 5},    {"subsection", 4},
    {"section", 3},             {"chapter", 2},          {"top", 1},
    {nullptr, 0},
};

namespace {

// Newline counts as blank, so one skip crosses empty lines and a command name may end at its
// line's end.
bool is_line_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A comment line or an index-entry line ("@cindex", "@findex", ...) may stand
// between a node line and its sectioning command. after_at is the text after the "@".
bool is_passed_over_line(std::string_view after_at) {
  if (after_at.starts_with("comment")) return true;
  // The blank is required, or "@chapter" and "@cc" would pass for comments.
  if (after_at.size() >= 2 && after_at[0] == 'c' && is_line_blank(after_at[1])) return true;
  // One character of any kind may precede "index". The size test comes first because substr(1)
  // throws on empty text.
  return after_at.size() >= 1 && after_at.substr(1).starts_with("index");
}

// The title as markup, up to any zero byte.
void interpret_title(Converter& cv, const std::string& title) { interpret_as_markup(cv, view_up_to_zero(title)); }

// Without the closing null row, from which no string_view may be made.
constexpr std::size_t kSectionRows = sizeof section_table / sizeof section_table[0] - 1;

int table_level(std::string_view name) {
  // Every node line looks up the command after it: the names are measured once.
  static const std::array<std::string_view, kSectionRows> names = [] {
    std::array<std::string_view, kSectionRows> measured{};
    for (std::size_t i = 0; i < kSectionRows; i++) measured[i] = section_table[i].name;
    return measured;
  }();
  for (std::size_t i = 0; i < kSectionRows; i++) {
    if (names[i] == name) return section_table[i].level;
  }
  return -1;
}

}  // namespace

// With offset -1, "\n@c x\n@section S" skips the comment line, finds "section" at 3 and gives 2.
int section_level_at(const Converter& cv, std::string_view text) {
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && is_line_blank(text[i])) i++;
    if (i >= text.size() || text[i] != '@') return -1;
    std::string_view after_at = text.substr(i + 1);
    if (!is_passed_over_line(after_at)) break;
    std::size_t newline = text.find('\n', i);
    // An unfinished last line moves i to the end, so the next round returns -1.
    i = newline == std::string_view::npos ? text.size() : newline + 1;
  }
  std::size_t start = i + 1;
  // "@ichapter" is looked up as "chapter"; no name in the table begins with "i".
  if (start < text.size() && text[start] == 'i') start++;
  std::size_t end = start;
  while (end < text.size() && !is_line_blank(text[end])) end++;
  const int level = table_level(text.substr(start, end - start));
  // Tested before the offset is added: the clamp would turn -1 for an unknown command into level
  // 0.
  if (level < 0) return -1;
  return std::clamp(level + cv.nodes.section_level_offset, 0, 5);
}

void write_heading(Converter& cv) {
  // Remembered here because the count is lowered below, before the font size is chosen.
  const bool title_flag = cv.topic.topic_title_pending != 0;
  const std::string title(read_line_words_in_place(cv));
  if (cv.topic.topic_title_pending != 0) {
    emit_raw(cv, "${\\footnote ");
    // Taken after the footnote's opening and kept before its closing brace, so that neither
    // becomes part of the node's title.
    const NodeTitleStart title_start = begin_node_title(cv);
    interpret_title(cv, title);
    keep_node_title(cv, title_start);
    emit_raw(cv, "}\n");
    cv.topic.topic_title_pending--;
    end_paragraph_tight(cv);
  } else {
    end_paragraph(cv);
  }
  cv.output.fill_mode = 0;
  const int saved_suppress = cv.format.suppress_paragraph_format;
  cv.format.suppress_paragraph_format = 1;
  emit_raw(cv, title_flag ? "\\pard{\\fs24\\b " : "\\pard{\\b ");
  interpret_title(cv, title);
  emit_raw(cv, "}");
  // Ends the heading's paragraph while filling is still off and paragraph formatting still
  // suppressed.
  end_paragraph(cv);
  cv.output.fill_mode = 1;
  cv.format.suppress_paragraph_format = saved_suppress;
}

// One handler per command family, so that each family keeps a handler of its own in the table.
void chapter_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void section_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void subsection_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void subsubsection_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void unnumbered_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void unnumberedsec_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void unnumberedsubsec_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void unnumberedsubsubsec_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void appendix_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void appendixsec_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void appendixsubsec_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void appendixsubsubsec_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void majorheading_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void chapheading_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void heading_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void subheading_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }
void subsubheading_handler(Converter& cv, HandlerPhase, Pos, Pos) { write_heading(cv); }

// A smaller number is a higher level. The sum is left unclamped here, so a later @lowersections
// cancels this exactly, even when section_level_at has been clamping to 0 in between.
void raisesections_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  skip_past(cv, "\n");
  cv.nodes.section_level_offset--;
}

void lowersections_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  skip_past(cv, "\n");
  cv.nodes.section_level_offset++;
}
