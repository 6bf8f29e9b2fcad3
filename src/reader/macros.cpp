/*
 * Keeps the macro definitions and turns a use of one into text for the reader. The list owns the
 * definitions, while by_name and shapes serve the lookup, so adding or removing a macro must
 * update all three. A change also clears the remembered runaway expansions, which may now end
 * normally.
 */
#include "reader/macros.h"

#include "converter.h"
#include "reader/scanning.h"

// The pointer stays good until that macro is removed, since list nodes do not move.
MacroDef* lookup_macro(Converter& cv, std::string_view name) { return find_macro(cv.macros, name); }

void store_macro(Converter& cv, const std::string& name, const std::string& body,
                 const std::string& file, int line) {
  MacroDef* macro = lookup_macro(cv, name);
  if (macro == nullptr) {
    Macros& macros = cv.macros;
    macros.macro_table.push_back(MacroDef{name, {}, {}, 0});
    auto where = std::prev(macros.macro_table.end());
    // The index gets the name held in the list node, which lasts as long as the entry, not the
    // caller's string.
    macros.by_name.emplace(where->name, where);
    macros.shapes.add(where->name);
    macro = &*where;
  } else {
    report_warning(cv, "The macro `%s' is previously defined", name.c_str());
    // Messages take their place from the input, so it is set to the old definition for one warning
    // and then put back. This must come before the fields below are overwritten.
    std::string file_now = cv.input.file_name;
    int line_now = cv.input.line;
    cv.input.file_name = macro->file;
    cv.input.line = macro->line;
    report_warning(cv, "Here is the previous definition of `%s'", name.c_str());
    cv.input.file_name = std::move(file_now);
    cv.input.line = line_now;
  }
  macro->body = body;
  macro->file = file;
  macro->line = line;
  forget_runaway_expansions(cv);
}

bool forget_macro(Converter& cv, std::string_view name) {
  auto found = cv.macros.by_name.find(name);
  if (found == cv.macros.by_name.end()) return false;
  // Copied out first, as erasing the index entry ends found; the node goes last because its name
  // is still needed.
  auto where = found->second;
  cv.macros.shapes.remove(where->name);
  cv.macros.by_name.erase(found);
  cv.macros.macro_table.erase(where);
  forget_runaway_expansions(cv);
  return true;
}

// Expects the position just after the macro's name. With body "Hello there" and " world" left on
// the line, the new text is "Hello there world" and a newline, which is added even where the
// source ends without one.
void run_macro(Converter& cv, const MacroDef& macro) {
  Input& in = cv.input;
  // The body is copied: the text may redefine or remove the macro while it is read.
  std::string text;
  long line_end = find_forward(cv, "\n", in.pos);
  if (line_end < 0) line_end = in.len;
  text.reserve(macro.body.size() + static_cast<std::size_t>(line_end - in.pos) + 1);
  text = macro.body;
  text.append(in.text + in.pos, static_cast<std::size_t>(line_end - in.pos));
  text.push_back('\n');
  in.pos = line_end;
  if (in.pos < in.len) {
    in.line++;
    in.pos++;
  }
  // Made before reading starts, as the text may remove the macro that this reference points to.
  std::string key = expansion_key('m', macro.name, macro.body);
  // The rest of the line is in the new text now: the source need not hold it as well.
  release_exhausted_generated_source(cv);
  interpret_text(cv, std::move(text), key);
}

// The name runs to the first space or tab; the rest of the text follows it.
static std::size_t name_length(const std::string& text) {
  std::size_t blank = text.find_first_of(" \t");
  return blank == std::string::npos ? text.size() : blank;
}

void macro_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string text;
  read_line_argument(cv, text);
  std::size_t length = name_length(text);
  std::size_t body = text.find_first_not_of(" \t", length);
  // For "hi Hello there" the name is 2 long and the body starts at 3; a name alone gets an empty
  // body. The line is one back because reading the argument moved past it.
  store_macro(cv, text.substr(0, length), body == std::string::npos ? "" : text.substr(body),
              cv.input.file_name, cv.input.line - 1);
}

void unmacro_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string text;
  read_line_argument(cv, text);
  forget_macro(cv, std::string_view(text).substr(0, name_length(text)));
}
