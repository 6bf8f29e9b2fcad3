#include "environments/simple_commands.h"

#include <array>
#include <string_view>

#include "converter.h"
#include "output/inline_commands.h"
#include "reader/command_table.h"
#include "reader/macros.h"
#include "reader/plain_runs.h"
#include "reader/reader.h"
#include "reader/scanning.h"
#include "reader/text_rules.h"

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

}  // namespace

bool run_simple_braced_command(Converter& cv, const std::string& text) {
  // The shape: "@", a name of letters, "{", the argument, "}" at the very end.
  if (text.size() < 4 || text.front() != kCommandStart || text.back() != kCloseBrace) return false;
  std::size_t open = 1;
  while (open < text.size() && is_ascii_letter(text[open])) open++;
  if (open == 1 || open >= text.size() || text[open] != kOpenBrace) return false;
  const std::size_t close = text.size() - 1;
  const std::string_view name = std::string_view(text).substr(1, open - 1);
  const std::string_view argument = std::string_view(text).substr(open + 1, close - open - 1);
  // The reader would read the argument as one run that stops at the closing brace.
  if (!argument.empty()) {
    if (!belongs_to_run(argument.front())) return false;
    const long run_end = plain_run_end(text.data(), static_cast<long>(text.size()), static_cast<long>(open + 2));
    if (run_end != static_cast<long>(close)) return false;
  }
  const SimpleCommand* command = simple_command(cv, name);
  if (command == nullptr) return false;
  if (!may_print_instead_of_reading(cv) || lookup_macro(cv, name) != nullptr) return false;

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
