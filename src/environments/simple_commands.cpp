#include "environments/simple_commands.h"

#include <array>
#include <string_view>

#include "converter.h"
#include "output/inline_commands.h"
#include "reader/command_table.h"
#include "reader/expansion_bound.h"
#include "reader/macros.h"
#include "reader/plain_runs.h"
#include "reader/reader.h"

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A byte with which the reader starts a run of plain text: printable ASCII
// that is not special to it and that the output writes without an escape.
bool starts_plain_run(char c) {
  if (c <= ' ' || c >= 127) return false;
  switch (c) {
    case '@': case '{': case '}': case '-': case '`': case '\'': case '\\':
      return false;
    default:
      return true;
  }
}

// The commands whose handlers write only around their argument and read
// nothing from the input.
struct SimpleCommand {
  std::string_view name;
  Handler handler;
};

constexpr SimpleCommand kSimpleCommands[] = {
    {"bullet", bullet_handler}, {"minus", minus_handler}, {"code", code_handler}, {"var", var_handler},
    {"kbd", kbd_handler},       {"samp", samp_handler},   {"file", file_handler}, {"asis", asis_handler},
};
constexpr std::size_t kSimpleCommandCount = sizeof kSimpleCommands / sizeof kSimpleCommands[0];

// The command table is fixed and its commands come before any the document
// adds, so the look-up is made once: a name stays simple only if the table
// gives it that handler, braced.
const SimpleCommand* simple_command(const Converter& cv, std::string_view name) {
  static const std::array<bool, kSimpleCommandCount> in_table = [&cv] {
    std::array<bool, kSimpleCommandCount> found{};
    for (std::size_t i = 0; i < kSimpleCommandCount; i++) {
      const CommandEntry* entry = lookup_command(cv, kSimpleCommands[i].name);
      found[i] = entry != nullptr && entry->braced && entry->handler == kSimpleCommands[i].handler;
    }
    return found;
  }();
  for (std::size_t i = 0; i < kSimpleCommandCount; i++) {
    if (kSimpleCommands[i].name == name) return in_table[i] ? &kSimpleCommands[i] : nullptr;
  }
  return nullptr;
}

// Generated text is read in a run of the reader of its own, whose steps are
// taken here only where its end leaves nothing to undo: an expansion being
// stopped would stop the enclosing text too, and one nested too deeply is refused.
bool may_run_directly(const Converter& cv) {
  const Input& in = cv.input;
  return !in.abandoning_expansion && in.interpret_depth < kMaxExpansionDepth;
}

// The reader's steps for text made of runs of plain text, the blanks between
// them and lone dashes and quotes: where each step ends.
struct PlainTextSteps {
  static constexpr std::size_t kMaxSteps = 32;
  std::array<long, kMaxSteps> ends;  // the first count are set
  std::size_t count = 0;
};

// False where the text holds anything else (a blank before a newline or the
// end, a tab, markup, a doubled dash or quote, a byte that is escaped), or
// more steps than are kept.
bool plan_plain_text(const std::string& text, PlainTextSteps& steps) {
  const long length = static_cast<long>(text.size());
  long pos = 0;
  while (pos < length) {
    if (steps.count == PlainTextSteps::kMaxSteps) return false;
    const char c = text[static_cast<std::size_t>(pos)];
    long end = pos;
    if (c == ' ') {
      // Each blank is put as it stands unless the blanks run on to a newline or the end.
      while (end < length && text[static_cast<std::size_t>(end)] == ' ') end++;
      if (end >= length || text[static_cast<std::size_t>(end)] == '\n' || text[static_cast<std::size_t>(end)] == '\t') {
        return false;
      }
    } else if (c == '-' || c == '`' || c == '\'') {
      // A dash or a quote that no run took in stands alone; doubled, the
      // reader joins it or not by the font.
      if (text[static_cast<std::size_t>(pos) + 1] == c) return false;
      end = pos + 1;
    } else {
      if (!starts_plain_run(c)) return false;
      // The byte after the text is readable: a std::string ends in a zero.
      end = plain_run_end(text.data(), length, pos + 1);
    }
    steps.ends[steps.count++] = end;
    pos = end;
  }
  return true;
}

}  // namespace

bool run_plain_text(Converter& cv, const std::string& text) {
  PlainTextSteps steps;
  if (!may_run_directly(cv) || !plan_plain_text(text, steps)) return false;
  count_source_text(cv, text.size());
  long pos = 0;
  for (std::size_t i = 0; i < steps.count; i++) {
    const long end = steps.ends[i];
    const char c = text[static_cast<std::size_t>(pos)];
    if (c == ' ') {
      for (; pos < end; pos++) put_char(cv, ' ');
    } else if (c == '-' || c == '`' || c == '\'') {
      put_char(cv, c);
    } else {
      put_plain_run(cv, std::string_view(text).substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(end - pos)));
    }
    pos = end;
  }
  cv.reader.command_name = "not bye";
  return true;
}

bool run_dashed_plain_text(Converter& cv, const std::string& text) {
  constexpr std::string_view kDash = " -- ";
  if (!std::string_view(text).starts_with(kDash) || !may_run_directly(cv)) return false;
  const long length = static_cast<long>(text.size());
  const long run_start = static_cast<long>(kDash.size());
  if (run_start >= length || !starts_plain_run(text[static_cast<std::size_t>(run_start)])) return false;
  if (plain_run_end(text.data(), length, run_start + 1) != length) return false;
  // The reader's steps: a lone blank, a dash, a second dash that it drops
  // outside a fixed-width font, a lone blank, and the run.
  count_source_text(cv, text.size());
  put_char(cv, ' ');
  put_char(cv, '-');
  if (cv.format.in_fixed_width_font != 0) put_char(cv, '-');
  put_char(cv, ' ');
  put_plain_run(cv, std::string_view(text).substr(kDash.size()));
  cv.reader.command_name = "not bye";
  return true;
}

bool run_simple_braced_command(Converter& cv, const std::string& text) {
  // The shape: "@", a name of letters, "{", the argument, "}" at the very end.
  if (text.size() < 4 || text.front() != '@' || text.back() != '}') return false;
  std::size_t open = 1;
  while (open < text.size() && is_ascii_letter(text[open])) open++;
  if (open == 1 || open >= text.size() || text[open] != '{') return false;
  const std::size_t close = text.size() - 1;
  const std::string_view name = std::string_view(text).substr(1, open - 1);
  const std::string_view argument = std::string_view(text).substr(open + 1, close - open - 1);
  // The reader would read the argument as one run that stops at the closing brace.
  if (!argument.empty()) {
    if (!starts_plain_run(argument.front())) return false;
    const long run_end = plain_run_end(text.data(), static_cast<long>(text.size()), static_cast<long>(open + 2));
    if (run_end != static_cast<long>(close)) return false;
  }
  const SimpleCommand* command = simple_command(cv, name);
  if (command == nullptr) return false;
  if (!may_run_directly(cv) || lookup_macro(cv, name) != nullptr) return false;

  // The reader's steps for this text, in its order.
  count_source_text(cv, text.size());
  cv.reader.command_name.assign(name);
  push_brace_frame(cv, command->handler, paragraph_length(cv));
  command->handler(cv, PHASE_OPEN, 0, 0);
  if (!argument.empty()) put_plain_run(cv, argument);
  close_brace_frame(cv);
  cv.reader.command_name = "not bye";
  return true;
}
