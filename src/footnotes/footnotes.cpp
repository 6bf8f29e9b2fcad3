#include "footnotes/footnotes.h"

#include <strings.h>

#include <utility>

#include "converter.h"
#include "environments/simple_commands.h"
#include "footnotes/footnote_separator.h"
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

namespace {

// Put as one text, as a formatted "(%s)" would be: the marker up to any zero byte.
void put_mark_text(Converter& cv, const std::string& marker) {
  const std::string_view shown_marker(marker.c_str());
  std::string mark;
  mark.reserve(shown_marker.size() + 2);
  mark.append(1, '(').append(shown_marker).append(1, ')');
  put_string(cv, mark);
}

// In the separate style a mark jumps to the node's footnote topic, except in
// a heading's title footnote or a topic header, which hold no jumps, and in
// the footnotes themselves, which stand in that topic.
void write_mark(Converter& cv, const std::string& marker) {
  Footnotes& f = cv.footnotes;
  const bool separate = cv.settings.footnote_style == FOOTNOTE_STYLE_SEPARATE;
  const std::string_view shown_node(cv.nodes.current_node_name.c_str());
  if (!separate || cv.topic.topic_title_pending > 0 || f.writing_footnote_node > 0) {
    put_mark_text(cv, marker);
  } else {
    if (!cv.format.paragraph_open) open_paragraph_as_text(cv);
    emit_raw(cv, "{\\uldb ");
    put_mark_text(cv, marker);
    emit_raw(cv, "}{\\v ");
    emit_context_id(cv, std::string(shown_node).append("-Footnotes"));
    emit_raw(cv, "}");
  }
  if (!separate || !f.first_footnote_in_node) return;
  add_reference(cv, cv.nodes.current_node_name + "-Footnotes", cv.input.line, FOLLOWED_REFERENCE);
  f.first_footnote_in_node = false;
}

// A node line reads "@@" as "@": doubling gives back the name as it is.
std::string with_at_signs_doubled(const std::string& name) {
  std::string doubled;
  doubled.reserve(name.size());
  for (char c : name) {
    doubled.push_back(c);
    if (c == '@') doubled.push_back('@');
  }
  return doubled;
}

// The footnote topic has no heading, so it takes its title here; without one
// the topic header's paragraph would stay open and swallow every footnote.
// The name is written as text, never read as markup.
void write_footnote_topic_title(Converter& cv, const std::string& name) {
  if (cv.topic.topic_title_pending <= 0) return;
  emit_raw(cv, "${\\footnote ");
  put_string(cv, name);
  emit_raw(cv, "}\n");
  cv.topic.topic_title_pending--;
  end_paragraph_tight(cv);
}

void open_footnote_topic(Converter& cv) {
  NodeTable& nodes = cv.nodes;
  // Copied, since reading the generated line replaces the current node. For node N that line is
  // "@node N-Footnotes,,,N"; N is put back afterwards, so footnotes met in the texts still belong
  // to it.
  const std::string node = nodes.current_node_name;
  const bool had_node = nodes.has_current_node;
  const std::string name = with_at_signs_doubled(node);
  const std::string_view shown(name.c_str());
  std::string line;
  line.reserve(2 * shown.size() + 22);
  line.append("@node ").append(shown).append("-Footnotes,,,").append(shown).append(1, '\n');
  interpret_text(cv, std::move(line));
  nodes.current_node_name = node;
  nodes.has_current_node = had_node;
  write_footnote_topic_title(cv, node + "-Footnotes");
}

}  // namespace

void footnote_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  Input& in = cv.input;
  Footnotes& f = cv.footnotes;
  std::string marker;
  read_up_to(cv, "{", marker);
  trim_blanks(marker);
  if (in.pos >= in.len || in.text[in.pos] != '{') {
    report_located_error(cv, "`@%s' expected more than just `%s'.  It needs something in `{...}'",
                         cv.reader.command_name.c_str(), marker.c_str());
    return;
  }
  const long open = in.pos;
  const BracedText braced = scan_braced_text(in, open, f.unclosed_braces);
  if (braced.close < 0) {
    const int open_line = in.line;
    in.line += braced.newlines;
    report_located_error(cv, "No closing brace for footnote `%s'", marker.c_str());
    // The reader goes on with the text and counts its lines itself.
    in.line = open_line;
    in.pos = open + 1;
    return;
  }
  std::string text(in.text + open + 1, static_cast<std::size_t>(braced.close - open - 1));
  // Position and line move past the closing brace before the refusals below, so a refused footnote
  // is skipped whole and its text is not printed.
  in.line += braced.newlines;
  in.pos = braced.close + 1;

  const bool writing = f.writing_nesting >= 0;
  if (writing && f.writing_nesting >= kMaxFootnoteNesting) {
    report_located_error(cv, "Footnote nested too deeply");
    return;
  }
  if (cv.nodes.current_node_name.empty()) {
    report_located_error(cv, "Footnote defined without parent node");
    return;
  }
  if (marker.empty()) {
    if (cv.settings.number_footnotes) {
      // A reference, so that the increment reaches the counter in use. An explicit marker takes no
      // number: after "dagger" an unmarked footnote still gets 1.
      int& number = writing ? f.output_number : f.footnote_number;
      marker = std::to_string(number++);
    } else {
      marker.assign(1, '*');
    }
  }
  // The marker is copied because write_mark still needs it; the text is handed over.
  store_footnote(cv, marker, std::move(text), writing ? f.writing_nesting + 1 : 0);
  write_mark(cv, marker);
}

void store_footnote(Converter& cv, std::string marker, std::string text, int nesting) {
  cv.footnotes.footnotes.push_back(FootnoteEntry{std::move(marker), std::move(text), nesting});
  cv.footnotes.footnote_count++;
}

void clear_footnotes(Converter& cv) {
  Footnotes& f = cv.footnotes;
  f.footnotes.clear();
  f.footnote_count = 0;
  f.first_footnote_in_node = true;
}

void output_footnotes(Converter& cv) {
  Footnotes& f = cv.footnotes;
  if (f.footnotes.empty() || f.writing_footnote_node > 0) return;
  // Every piece of generated text renames the command being handled; the
  // caller's messages still name its own.
  const std::string command = cv.reader.command_name;
  f.output_number = f.footnote_number;
  f.writing_footnote_node++;
  if (cv.settings.footnote_style == FOOTNOTE_STYLE_SEPARATE) {
    open_footnote_topic(cv);
    cv.reader.command_name = command;
    f.footnote_number = f.output_number;
  } else {
    write_footnote_separator(cv);
  }
  cv.output.fill_mode = 1;
  // By index: footnotes defined in the texts are appended and written too.
  for (std::size_t i = 0; i < f.footnotes.size(); i++) {
    const FootnoteEntry& entry = f.footnotes[i];
    std::string text;
    text.reserve(entry.marker.size() + entry.text.size() + 4);
    text.append("(").append(entry.marker).append(")  ").append(entry.text);
    f.writing_nesting = entry.nesting;
    interpret_as_markup(cv, text);
    f.writing_nesting = -1;
    end_paragraph(cv);
  }
  end_paragraph(cv);
  f.writing_footnote_node--;
  f.footnote_number = f.output_number;
  cv.reader.command_name = command;
}
