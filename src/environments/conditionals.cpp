#include "environments/conditionals.h"

#include "converter.h"
#include "environments/insertions.h"
#include "environments/simple_commands.h"
#include "reader/scanning.h"

void variable_set(Converter& cv, const std::string& name, const std::string& value) {
  cv.variables.variables[name] = value;
  forget_runaway_expansions(cv);
}

void variable_clear(Converter& cv, const std::string& name) {
  cv.variables.variables.erase(name);
  forget_runaway_expansions(cv);
}

const std::string* variable_value(const Converter& cv, const std::string& name) {
  auto found = cv.variables.variables.find(name);
  return found == cv.variables.variables.end() ? nullptr : &found->second;
}

void variable_command(Converter& cv, VariableAction action, const std::string& text, char option) {
  std::size_t blank = text.find_first_of(" \t");
  std::string name = text.substr(0, blank);
  bool has_value_part = blank != std::string::npos;
  if (name.empty()) {
    if (option != 0) {
      report_error(cv, "-%c requires a name", option);
    } else {
      report_located_error(cv, "@%s requires a name", cv.reader.command_name.c_str());
    }
    return;
  }
  switch (action) {
    case VARIABLE_SET: {
      std::string value = has_value_part ? text.substr(blank + 1) : std::string();
      trim_blanks(value);
      variable_set(cv, name, value);
      break;
    }
    case VARIABLE_CLEAR:
      variable_clear(cv, name);
      break;
    case VARIABLE_IFSET:
    case VARIABLE_IFCLEAR: {
      const bool is_set = variable_value(cv, name) != nullptr;
      const bool holds = action == VARIABLE_IFSET ? is_set : !is_set;
      if (holds) {
        // A true block is read as usual; its @end closes an insertion that changes nothing.
        open_insertion(cv, action == VARIABLE_IFSET ? INSERTION_IFSET : INSERTION_IFCLEAR);
      } else {
        skip_false_conditional(cv, action == VARIABLE_IFSET ? "ifset" : "ifclear");
      }
      break;
    }
  }
}

static bool is_space_or_tab(char c) { return c == ' ' || c == '\t'; }

void skip_false_conditional(Converter& cv, std::string_view word) {
  Input& in = cv.input;
  int depth = 0;
  for (;;) {
    // A source that ends inside the block ends the skip, as an unterminated @ignore does.
    if (in.pos >= in.len) {
      report_located_error(cv, "Expected `@end %.*s'", static_cast<int>(word.size()), word.data());
      return;
    }
    const std::string_view text = read_line_words_in_place(cv);  // trimmed: leading blanks are gone
    if (text.starts_with('@') && text.substr(1).starts_with(word)) {
      depth++;  // over the word's length only: @ifsetting nests too
    } else if (text.starts_with("@end")) {
      std::string_view rest = text.substr(4);
      std::size_t first = 0;
      while (first < rest.size() && is_space_or_tab(rest[first])) first++;
      std::size_t last = first;
      while (last < rest.size() && !is_space_or_tab(rest[last])) last++;
      if (rest.substr(first, last - first) == word) {
        if (depth == 0) return;
        depth--;
      }
    }
  }
}

// The line's newline is left to be read, as text after @set and @clear. A
// line that ends the source has no newline to leave: stepping back there would
// read its last character a second time.
static void variable_line_command(Converter& cv, VariableAction action) {
  std::string text;
  const int line = cv.input.line;
  read_line_argument(cv, text);
  if (cv.input.line != line) step_back(cv);
  trim_blanks(text);
  variable_command(cv, action, text);
}

void set_handler(Converter& cv, HandlerPhase, Pos, Pos) { variable_line_command(cv, VARIABLE_SET); }
void clear_handler(Converter& cv, HandlerPhase, Pos, Pos) { variable_line_command(cv, VARIABLE_CLEAR); }
void ifset_handler(Converter& cv, HandlerPhase, Pos, Pos) { variable_line_command(cv, VARIABLE_IFSET); }
void ifclear_handler(Converter& cv, HandlerPhase, Pos, Pos) { variable_line_command(cv, VARIABLE_IFCLEAR); }

// No variable name is this long. An argument that wrote more is a brace left
// open; writing it once more for every such @value around it would take time
// quadratic in the document, so it stays as it was written.
static constexpr int kMaxValueName = 4096;

// Whether the written text opens as many RTF groups as it closes, none before
// it was opened. Text braces are written escaped; a bare brace is a group.
static bool groups_balanced(std::string_view written) {
  long depth = 0;
  for (std::size_t i = 0; i < written.size(); i++) {
    if (written[i] == '\\') {
      i++;
    } else if (written[i] == '{') {
      depth++;
    } else if (written[i] == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}

// The warning for a name that no variable has, once per name and source line.
static void report_unset_value(Converter& cv, const std::string& name) {
  if (!cv.settings.warnings_enabled) return;
  std::string key = std::to_string(cv.input.line);
  key.append(1, ':').append(cv.input.file_name).append(1, '\0').append(name);
  if (!cv.variables.unset_values_reported.insert(std::move(key)).second) return;
  report_warning(cv, "Variable `%s' is not set", name.c_str());
}

void value_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end) {
  if (phase == PHASE_OPEN) return;
  if (end - start > kMaxValueName) {
    report_located_error(cv, "@value name is longer than %d bytes; it is left as written", kMaxValueName);
    return;
  }
  // A command in the name, such as a heading, may have opened a group that it
  // closes later: taking the name out would leave the file's groups unbalanced.
  const std::string_view written(cv.output.paragraph_buffer.data() + start, static_cast<std::size_t>(end - start));
  if (!groups_balanced(written)) {
    report_located_error(cv, "@value name opens or closes a group of its own; it is left as written");
    return;
  }
  // The name is what the argument wrote; it is taken out of the output again.
  std::string name = cv.output.paragraph_buffer.substr(static_cast<std::size_t>(start),
                                                       static_cast<std::size_t>(end - start));
  unmark_characters(name);
  cv.output.out_column -= end - start;
  truncate_paragraph(cv, start);
  if (const std::string* value = variable_value(cv, name)) {
    // A value that reads as typed is printed at once, unless some expansion
    // has run away: then the general way decides whether this one is among them.
    if (cv.input.runaway_expansions.empty() && may_print_instead_of_reading(cv) && reads_as_typed(*value)) {
      print_as_read(cv, value->size(), {*value});
      return;
    }
    interpret_text(cv, *value, expansion_key('v', name, *value));
  } else {
    report_unset_value(cv, name);
    put_format(cv, "{No Value For \"%s\"}", name.c_str());
  }
}
