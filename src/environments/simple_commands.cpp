#include "environments/simple_commands.h"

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
bool writes_only_around_argument(Handler handler) {
  return handler == bullet_handler || handler == minus_handler || handler == var_handler ||
         handler == code_handler || handler == kbd_handler || handler == samp_handler ||
         handler == file_handler || handler == asis_handler;
}

}  // namespace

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
  const Input& in = cv.input;
  if (in.abandoning_expansion || in.interpret_depth >= kMaxExpansionDepth) return false;
  if (lookup_macro(cv, name) != nullptr) return false;
  const CommandEntry* entry = lookup_command(cv, name);
  if (entry == nullptr || !entry->braced || !writes_only_around_argument(entry->handler)) return false;

  // The reader's steps for this text, in its order.
  count_source_text(cv, text.size());
  cv.reader.command_name.assign(name);
  push_brace_frame(cv, entry->handler, paragraph_length(cv));
  entry->handler(cv, PHASE_OPEN, 0, 0);
  if (!argument.empty()) put_plain_run(cv, argument);
  close_brace_frame(cv);
  cv.reader.command_name = "not bye";
  return true;
}
