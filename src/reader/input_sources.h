// Input sources: the text being read, and the stack on which enclosing sources wait.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

#include "driver/diagnostics.h"
#include "platform.h"
#include "reader/expansion_bound.h"
#include "reader/handler.h"

struct Converter;

// One saved source, newest at the back of Input::source_stack. Plain data,
// so that saving a source and getting it back copies a few words.
struct SourceFrame {
  const char* text = "";  // a file's bytes, or the generated text's slot
  long length = 0;
  long position = 0;
  int line = 1;
  const std::string* node_file_name = nullptr;
  unsigned serial = 0;
  bool is_file = false;
  // Generated text is shown under the name of the source it was made in, so
  // that name stays current instead of being copied in and out; the file's
  // text stays current too, as Input::owner.
  bool keeps_file_name = false;
};

// The name and text of a source that an included file put aside.
struct SavedFile {
  std::string file_name;
  std::shared_ptr<const SourceText> owner;
  const std::string* node_file_name = nullptr;  // the owner's file
};

struct Input {
  // The text of the file being read, or of the file that the generated text
  // being read was made in: it holds the bytes a file's text points into.
  std::shared_ptr<const SourceText> owner;
  // The current source. The byte at text[len] is readable: a newline after a
  // file, a zero after generated text.
  const char* text = "";  // held as a pointer for the reader's loop
  long len = 0;           // a file's length leaves out the newline after it
  long pos = 0;
  int line = 1;
  std::string file_name;                          // shown in messages
  const std::string* node_file_name = nullptr;    // the file as found on the search path
  // Tells sources apart for what is remembered of a source between reads: the
  // reader's run of blanks, the search of the Top node's menu, an unclosed
  // footnote's brace, a table item's words. A text pointer cannot do that,
  // since a new generated text may reuse the slot of one that ended.
  unsigned serial = 0;
  bool is_file = false;

  // The sources that wait for the current one to end, newest at the back:
  // push_source saves the current source here, pop_source brings it back.
  std::vector<SourceFrame> source_stack;
  // The file names and texts put aside by the frames of source_stack that do
  // not keep their file name (the sources that an included file put aside),
  // in the same order. Kept apart so that a frame stays plain data: generated
  // text, the common case, saves and restores no string.
  std::vector<SavedFile> saved_files;
  // Generated text, one slot for each depth of the source stack: the current
  // source's at source_stack.size(), a saved one's at its index. Each slot is
  // allocated once and stays in place, so the reader's pointer into it stays
  // valid. A slot keeps a small buffer when its text ends, for the next text
  // at that depth.
  std::vector<std::unique_ptr<std::string>> generated_texts;
  // Names taken by node_file_name are kept for the whole run: node records refer to them.
  std::deque<std::string> node_file_name_pool;
  int interpret_depth = 0;  // generated texts open now, counted against kMaxExpansionDepth
  unsigned next_serial = 1;  // the serial of the next source made current
  // Set when generated text nested too deeply: every enclosing expansion stops too.
  bool abandoning_expansion = false;
  int expansions_stopped = 0;  // how many expansions were stopped that way
  // The macros and values (name and text) whose expansion was stopped: used
  // again, they are refused at once instead of nesting that deep once more,
  // until any macro or variable changes.
  std::unordered_set<std::string> runaway_expansions;
  // Set once an include was refused for nesting too deeply: from then on a
  // file that is open already is refused at once, as it would nest as deep again.
  bool include_nesting_refused = false;
  ExpansionBound bound;
};

// Generated text nested deeper than this (a macro or a value that expands into
// itself) would exhaust the stack; it is stopped with an error instead. Each
// macro on a line nests one level deeper (it takes the rest of the line along),
// so the limit is well above the macros one line holds.
inline constexpr int kMaxExpansionDepth = 1000;
// Files included deeper than this (a file that includes itself) are refused.
inline constexpr std::size_t kMaxIncludeDepth = 32;
// A file whose text passes this (an endless stream) is refused whole.
inline constexpr long long kMaxFileSize = 1LL << 30;

// Loads a file along the include path and makes it the current source.
// Returns false with error set when it cannot be found or read.
bool load_source_file(Converter& cv, const std::string& name, int& error);
// A path to the file along a ":"-separated search path (nullopt means "."), or nullopt.
std::optional<std::string> find_in_search_path(Converter& cv, const std::string& name,
                                               const std::optional<std::string>& path,
                                               FileStatus& status, int& error);
// The element of a search path at index (moved past it), or nullopt at the end.
std::optional<std::string> next_path_element(const std::string* path, std::size_t& index);

// Starts the input of a new input file afresh.
void reset_input_state(Converter& cv);
// A CR LF pair becomes one newline, as text-mode reading gives; a lone CR stays.
void translate_line_ends(SourceText& text);
// Drops a UTF-8 byte-order mark from the start of a file's text.
void drop_byte_order_mark(SourceText& text);

void push_source(Converter& cv);
void pop_source(Converter& cv);
void discard_sources(Converter& cv);
// Makes a text the current source (after push_source).
void set_generated_source(Converter& cv, std::string text);
// A generated source read to its end lets its text go, so that an expansion
// that took the rest of it along does not hold it twice.
void release_exhausted_generated_source(Converter& cv);
// Any macro or variable changed: a remembered runaway may expand normally now.
void forget_runaway_expansions(Converter& cv);

// A slot that ends with a buffer larger than this lets it go; a smaller one
// is kept for the next text read at that depth.
inline constexpr std::size_t kKeptGeneratedCapacity = 4096;

// Reads generated markup at the current point, as if it stood in the input.
// The part of text before its first zero byte: what "%s" prints of it.
inline std::string up_to_zero(const std::string& text) { return std::string(text.c_str()); }
// The same without a copy, for interpret_text's view overload.
inline std::string_view view_up_to_zero(const std::string& text) { return std::string_view(text.c_str()); }
void interpret_string(Converter& cv, const char* format, ...) TOPICSMITH_PRINTF(2, 3);
// key names what expands (a macro or a value with its text); empty for other text.
// The text is copied into storage kept from earlier texts, so a view or a
// string kept by the caller costs no allocation; a temporary string too
// large for that storage is taken over instead.
void interpret_text(Converter& cv, std::string_view text, const std::string& key = {});
void interpret_text(Converter& cv, const char* text, const std::string& key = {});
void interpret_text(Converter& cv, const std::string& text, const std::string& key = {});
void interpret_text(Converter& cv, std::string&& text, const std::string& key = {});
// The key of a macro's or a value's expansion.
std::string expansion_key(char kind, const std::string& name, const std::string& text);

// @include and @input share a handler; @folioinclude behaves exactly as they do.
void include_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void folioinclude_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
