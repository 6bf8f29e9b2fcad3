#include "environments/definitions.h"

#include <array>

#include "converter.h"
#include "environments/simple_commands.h"
#include "reader/reader.h"
#include "reader/scanning.h"

namespace {

// The base decides the heading's format, what becomes of the arguments and
// which index gets the entry.
enum DefinitionBase {
  BASE_DEFFN, BASE_DEFVR, BASE_DEFTYPEFN, BASE_DEFTYPEVR, BASE_DEFCV, BASE_DEFOP,
  BASE_DEFTYPEMETHOD, BASE_DEFTP
};

struct DefinitionCommand {
  const char* name;
  DefinitionBase base;
  const char* category;  // null: the category is the line's first token
};

// In the order of the definition kinds, INSERTION_DEFFN to INSERTION_DEFTP.
constexpr std::array<DefinitionCommand, 17> kDefinitionCommands = {{
    {"deffn", BASE_DEFFN, nullptr},
    {"defun", BASE_DEFFN, "Function"},
    {"defmac", BASE_DEFFN, "Macro"},
    {"defspec", BASE_DEFFN, "Special Form"},
    {"defvr", BASE_DEFVR, nullptr},
    {"defvar", BASE_DEFVR, "Variable"},
    {"defopt", BASE_DEFVR, "User Option"},
    {"deftypefn", BASE_DEFTYPEFN, nullptr},
    {"deftypefun", BASE_DEFTYPEFN, "Function"},
    {"deftypevr", BASE_DEFTYPEVR, nullptr},
    {"deftypevar", BASE_DEFTYPEVR, "Variable"},
    {"defcv", BASE_DEFCV, nullptr},
    {"defivar", BASE_DEFCV, "Instance Variable"},
    {"defop", BASE_DEFOP, nullptr},
    {"defmethod", BASE_DEFOP, "Method"},
    {"deftypemethod", BASE_DEFTYPEMETHOD, "Method"},
    {"deftp", BASE_DEFTP, nullptr},
}};

static_assert(INSERTION_DEFTP - INSERTION_DEFFN + 1 == kDefinitionCommands.size());

const DefinitionCommand& definition_command(InsertionType kind) {
  return kDefinitionCommands[static_cast<std::size_t>(kind - INSERTION_DEFFN)];
}

// The kind of the definition command of that name (without its x), or bad_type.
InsertionType definition_kind(std::string_view name) {
  for (std::size_t i = 0; i < kDefinitionCommands.size(); i++) {
    if (name == kDefinitionCommands[i].name) return static_cast<InsertionType>(INSERTION_DEFFN + i);
  }
  return bad_type;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool ends_word(char c) {
  switch (c) {
    case ' ': case '\t': case '(': case ')': case '[': case ']': case '{': case '}': case '@':
      return true;
    default:
      return false;
  }
}

// Reports at the definition line: its newline has been read already.
void report_missing_brace(Converter& cv, int line_number) {
  const int line = cv.input.line;
  cv.input.line = line_number;
  report_located_error(cv, "Missing `}' in @def arg");
  cv.input.line = line;
}

// The index command the definition makes, as a line of markup; the names are
// taken up to any zero byte, as everywhere in generated text.
std::string index_entry_line(DefinitionBase base, const char* name, const char* class_name) {
  const char* command = "@findex ";
  if (base == BASE_DEFVR || base == BASE_DEFTYPEVR || base == BASE_DEFCV) command = "@vindex ";
  if (base == BASE_DEFTP) command = "@tindex ";
  std::string line(command);
  line.append(name);
  if (base == BASE_DEFOP || base == BASE_DEFTYPEMETHOD) line.append(" on ").append(class_name);
  line.push_back('\n');
  return line;
}

}  // namespace

std::size_t skip_braced_group(Converter& cv, std::string_view line, std::size_t from, int line_number,
                              long* unclosed) {
  long depth = 1;
  std::size_t i = from;
  for (; i < line.size() && depth > 0; i++) {
    if (line[i] == '{') depth++;
    if (line[i] == '}') depth--;
  }
  if (depth > 0) report_missing_brace(cv, line_number);
  if (unclosed != nullptr) *unclosed = depth;
  return i;
}

DefinitionTokens split_definition_line(Converter& cv, std::string_view line, int line_number) {
  DefinitionTokens tokens;
  // Room for a usual line's words and blanks at once, instead of growing step by step.
  tokens.reserve(16);
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    std::size_t end = i + 1;
    if (is_blank(c)) {
      while (end < n && is_blank(line[end])) end++;
      tokens.emplace_back(" ");
    } else if (c == '@') {
      if (end < n && is_single_char_command(line[end])) {
        end++;  // "@@", "@:", ...
        tokens.emplace_back(line.substr(i, end - i));
      } else if (end < n) {
        long unclosed = 0;
        while (end < n && line[end] != '{' && !is_blank(line[end])) end++;
        if (end < n && line[end] == '{') end = skip_braced_group(cv, line, end + 1, line_number, &unclosed);
        // The braces the line left open are closed with it: read as markup, an
        // open one would take in the document's text up to some later "}".
        tokens.emplace_back(line.substr(i, end - i)).append(static_cast<std::size_t>(unclosed), '}');
      } else {
        tokens.emplace_back("@");
      }
    } else if (c == '(' || c == ')' || c == '[' || c == ']') {
      tokens.emplace_back(1, c);
    } else if (c == '{') {
      long unclosed = 0;
      end = skip_braced_group(cv, line, i + 1, line_number, &unclosed);
      // Without its own two braces; the inner ones left open are closed as above.
      tokens.emplace_back(line.substr(i + 1, end - (i + 1) - (unclosed == 0 ? 1 : 0)))
          .append(static_cast<std::size_t>(unclosed > 0 ? unclosed - 1 : 0), '}');
    } else if (c == '}') {
      // A "}" with no "{" before it closes nothing: it is dropped.
    } else {
      while (end < n && !ends_word(line[end])) end++;
      tokens.emplace_back(line.substr(i, end - i));
    }
    i = end;
  }
  return tokens;
}

std::string next_definition_token(const DefinitionTokens& tokens, std::size_t& cursor) {
  if (cursor < tokens.size() && tokens[cursor] == " ") cursor++;
  if (cursor >= tokens.size()) return std::string();
  return tokens[cursor++];
}

void emit_definition_args(Converter& cv, const DefinitionTokens& tokens, std::size_t cursor, bool wrap_words) {
  bool pending_space = false;
  for (; cursor < tokens.size(); cursor++) {
    const std::string& token = tokens[cursor];
    if (token == " ") {
      pending_space = true;  // written only before a following token
      continue;
    }
    if (pending_space) put_char(cv, ' ');
    pending_space = false;
    if (token == "(" || token == ")" || token == "[" || token == "]") {
      put_char(cv, token[0]);
    } else if (token.starts_with('&')) {
      put_string(cv, token);  // &optional, &rest: keywords, never variables
    } else if (token.starts_with('@')) {
      std::string markup = up_to_zero(token);
      if (!run_simple_braced_command(cv, markup)) interpret_text(cv, std::move(markup));
    } else if (wrap_words) {
      // Made in one string, as every argument word of a definition is.
      constexpr std::string_view kOpen = "@var{";
      const std::string_view word = view_up_to_zero(token);
      std::string markup;
      markup.reserve(kOpen.size() + word.size() + 1);
      markup.append(kOpen).append(word).append(1, '}');
      if (!run_simple_braced_command(cv, markup)) interpret_text(cv, std::move(markup));
    } else {
      put_string(cv, token);
    }
  }
}

void process_definition_line(Converter& cv, InsertionType kind, bool is_x) {
  const DefinitionCommand& command = definition_command(kind);
  const int line_number = cv.input.line;
  DefinitionTokens tokens = split_definition_line(cv, read_line_words_in_place(cv), line_number);
  std::size_t cursor = 0;
  const std::string category = command.category != nullptr ? command.category : next_definition_token(tokens, cursor);
  std::string type, class_name;
  switch (command.base) {
    case BASE_DEFTYPEFN:
    case BASE_DEFTYPEVR:
      type = next_definition_token(tokens, cursor);
      break;
    case BASE_DEFCV:
    case BASE_DEFOP:
      class_name = next_definition_token(tokens, cursor);
      break;
    case BASE_DEFTYPEMETHOD:
      class_name = next_definition_token(tokens, cursor);
      type = next_definition_token(tokens, cursor);
      break;
    default:
      break;
  }
  std::string name = next_definition_token(tokens, cursor);
  // "@@foo" is split after its literal at sign; the name is both together.
  if (name == "@@" && cursor < tokens.size() && !tokens[cursor].empty() && !is_blank(tokens[cursor][0])) {
    name += tokens[cursor];
    tokens[cursor++] = name;
  }

  ParagraphFormat& format = cv.format;
  if (!is_x) open_insertion(cv, kind);
  // The heading stands at the enclosing indentation, its arguments further in.
  format.indent_columns -= format.indent_step;
  open_paragraph(cv);
  const char* c = category.c_str();
  const char* n = name.c_str();
  std::string heading(" -- ");
  heading.append(c);
  switch (command.base) {
    case BASE_DEFFN:
    case BASE_DEFVR:
    case BASE_DEFTP:
      heading.append(": ").append(n);
      break;
    case BASE_DEFTYPEFN:
    case BASE_DEFTYPEVR:
      heading.append(": ").append(type.c_str()).append(" ").append(n);
      break;
    case BASE_DEFCV:
      heading.append(" of ").append(class_name.c_str()).append(": ").append(n);
      break;
    case BASE_DEFOP:
      heading.append(" on ").append(class_name.c_str()).append(": ").append(n);
      break;
    case BASE_DEFTYPEMETHOD:
      heading.append(" on ").append(class_name.c_str()).append(": ").append(type.c_str()).append(" ").append(n);
      break;
  }
  interpret_text(cv, std::move(heading));
  format.indent_columns += 2 * format.indent_step;
  switch (command.base) {
    case BASE_DEFFN:
    case BASE_DEFOP:
      emit_definition_args(cv, tokens, cursor, true);
      break;
    case BASE_DEFTYPEFN:
    case BASE_DEFTYPEMETHOD:
    case BASE_DEFTP:
      emit_definition_args(cv, tokens, cursor, false);
      break;
    default:
      break;  // a variable's further words are dropped
  }
  format.indent_columns -= format.indent_step;
  end_paragraph_tight(cv);
  interpret_text(cv, index_entry_line(command.base, n, class_name.c_str()));
}

void definition_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  std::string_view command = cv.reader.command_name;
  const bool is_x = command.ends_with('x');
  if (is_x) command.remove_suffix(1);
  const InsertionType kind = definition_kind(command);
  if (kind == bad_type) return;  // not reached: the table gives this handler to the 34 commands only
  if (is_x && innermost_insertion_type(cv) != kind) {
    const std::string base(command);
    report_located_error(cv, "Must be in a `%s' insertion in order to use `%s'x", base.c_str(), base.c_str());
    skip_past(cv, "\n");
    return;
  }
  process_definition_line(cv, kind, is_x);
}
