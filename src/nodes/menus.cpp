#include "nodes/menus.h"

#include "converter.h"
#include "environments/simple_commands.h"
#include "nodes/node_table.h"
#include "nodes/references.h"
#include "reader/scanning.h"

namespace {

bool entry_starts_at(const Input& in, long pos) {
  return pos >= 0 && pos + 1 < in.len && in.text[pos] == '*' && in.text[pos + 1] == ' ';
}

// The context string of a node name as written in a menu, "@@" read as "@";
// most names hold no "@" and are taken as they are.
void emit_menu_context_id(Converter& cv, std::string_view name) {
  if (name.find('@') == std::string_view::npos) {
    emit_context_id(cv, name);
  } else {
    emit_context_id(cv, unquote_at_signs(name));
  }
}

}  // namespace

void isolate_nodename(std::string& text) {
  trim_blanks(text);
  if (text.empty() || text[0] == '.') {
    text.clear();
    return;
  }
  const bool file_first = text[0] == '(';
  int depth = file_first ? 1 : 0;
  std::size_t i = file_first ? 1 : 0;
  for (; i < text.size(); i++) {
    const char c = text[i];
    if (depth > 0) {
      if (c == '(') depth++;
      if (c == ')') depth--;
      continue;
    }
    if (c == '\t' || c == '\n' || c == ',') break;
    if (file_first && (c == ' ' || c == '.') && text[i - 1] == ')') break;
    if (c == '.') {
      const char after = i + 1 < text.size() ? text[i + 1] : '\0';
      if (after == '\0' || after == '\t' || after == ' ' || after == '\n' || after == ')') break;
    }
  }
  text.resize(i);
}

// The read position is on the newline before the line examined; it and
// input_line are left as they were.
std::optional<std::string> read_menu_entry_node(Converter& cv, bool record) {
  Input& in = cv.input;
  const long newline = in.pos;
  const int line = in.line;
  if (!entry_starts_at(in, newline + 1)) return std::nullopt;

  in.pos = newline + 3;
  std::string name;
  read_up_to_in_line(cv, ":", name);
  if (in.pos < in.len && in.text[in.pos] == ':') in.pos++;
  trim_blanks(name);
  if (in.pos >= in.len || in.text[in.pos] != ':') {
    // "label: node": the name follows the colon.
    read_line_argument(cv, name);
    isolate_nodename(name);
  }
  in.pos = newline;
  in.line = line;

  normalize_node_name(name);
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (!record) return name;
  add_reference(cv, name, in.line, MENU_REFERENCE);
  return std::nullopt;
}

// The read position is at the start of the line after a newline in a menu.
void write_menu_entry(Converter& cv) {
  Input& in = cv.input;
  if (!entry_starts_at(in, in.pos)) return;
  in.pos += 2;
  std::string label;
  read_up_to_in_line(cv, ":", label);
  if (in.pos < in.len && in.text[in.pos] == ':') in.pos++;
  trim_blanks(label);

  open_paragraph_as_text(cv);

  emit_raw(cv, "{\\uldb ");
  interpret_as_markup(cv, label);
  emit_raw(cv, "}{\\v ");

  if (in.pos < in.len && in.text[in.pos] == ':') {
    // "node:: description": the reader writes the description as text.
    in.pos++;
    if (!label.empty() && label.back() == ':') label.pop_back();
    emit_menu_context_id(cv, label);
    emit_raw(cv, "}\\tab ");
    while (in.pos < in.len && (in.text[in.pos] == ' ' || in.text[in.pos] == '\t')) in.pos++;
    return;
  }

  // "label: node. description"
  const long line_start = in.pos;
  std::string rest;
  read_line_argument(cv, rest);
  // The reader must see the newline again; at the end of a text without one
  // there is nothing to give back.
  if (in.pos > line_start && in.text[in.pos - 1] == '\n') step_back(cv);
  std::string name = rest;
  isolate_nodename(name);
  emit_menu_context_id(cv, name);
  emit_raw(cv, "}\\tab ");
  if (rest.size() > name.size()) {
    std::string description = rest.substr(name.size() + 1);
    trim_blanks(description);
    interpret_as_markup(cv, description);
  }
}

void menu_handler(Converter& cv, HandlerPhase, Pos, Pos) { open_insertion(cv, INSERTION_MENU); }
