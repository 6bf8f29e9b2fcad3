#include "reader/input_sources.h"

#include <cstdarg>
#include <cstring>

#include "converter.h"
#include "reader/scanning.h"

static bool is_unsearched_name(const std::string& name) {
  return name.starts_with("/") || name.starts_with("./") || name.starts_with("../");
}

std::optional<std::string> next_path_element(const std::string* path, std::size_t& index) {
  if (path == nullptr || index >= path->size()) return std::nullopt;
  if (index != 0 && (*path)[index] == ':') index++;
  std::size_t end = path->find(':', index);
  if (end == std::string::npos) end = path->size();
  std::string element = path->substr(index, end - index);
  index = end;
  if (element.empty() && index < path->size()) index++;  // past the empty element's colon
  return element;
}

std::optional<std::string> find_in_search_path(Converter& cv, const std::string& name,
                                               const std::optional<std::string>& path,
                                               FileStatus& status, int& error) {
  error = ENOENT;
  if (is_unsearched_name(name)) {
    if (cv.platform.file_status(name, status, error)) return name;
    return std::nullopt;
  }
  static const std::string current_directory = ".";
  const std::string* search = path ? &*path : &current_directory;
  std::size_t index = 0;
  while (auto element = next_path_element(search, index)) {
    std::string candidate = (element->empty() ? std::string(".") : *element) + "/" + name;
    if (cv.platform.file_status(candidate, status, error)) return candidate;
  }
  return std::nullopt;
}

// The open file of this path, the current one included, or null. Every open
// file's text is either the current owner or saved by the file included in it.
static std::shared_ptr<const SourceText> open_copy_of(const Converter& cv, const std::string& path) {
  const Input& in = cv.input;
  const auto is_path = [&path](const std::string* name) { return name != nullptr && *name == path; };
  if (in.owner && is_path(in.node_file_name)) return in.owner;
  for (const SavedFile& saved : in.saved_files) {
    if (saved.owner && is_path(saved.node_file_name)) return saved.owner;
  }
  return nullptr;
}

// Included files open now; the main file is not one of them, expansions neither.
static std::size_t open_include_count(const Input& in) {
  std::size_t files = in.is_file ? 1 : 0;
  for (const SourceFrame& frame : in.source_stack) files += frame.is_file ? 1 : 0;
  return files > 0 ? files - 1 : 0;
}

void translate_line_ends(SourceText& text) {
  const std::size_t size = text.size();
  char* bytes = text.data();
  const std::size_t first = text.view().find("\r\n");
  if (first == std::string_view::npos) return;
  std::size_t from = first;
  std::size_t to = from;
  while (from < size) {
    if (bytes[from] == '\r' && from + 1 < size && bytes[from + 1] == '\n') from++;
    bytes[to++] = bytes[from++];
  }
  text.set_size(to);
}

// A UTF-8 byte-order mark says only how the file is written: it is no text.
void drop_byte_order_mark(SourceText& text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (!text.view().starts_with(kMark)) return;
  std::memmove(text.data(), text.data() + kMark.size(), text.size() - kMark.size());
  text.set_size(text.size() - kMark.size());
}

// The text of a file found at path, read whole (or shared with its open copy,
// so that a file including itself costs no more memory per level), counted
// against the expansion bound. Null with error set when it cannot be read.
static std::shared_ptr<const SourceText> read_source_text(Converter& cv, const std::string& path, int& error) {
  std::shared_ptr<const SourceText> owner = open_copy_of(cv, path);
  if (!owner) {
    SourceText text;
    if (!cv.platform.read_file(path, kMaxFileSize, text, error)) return nullptr;
    drop_byte_order_mark(text);
    translate_line_ends(text);
    text.push_back('\n');  // the byte after the text is always a newline
    owner = std::make_shared<const SourceText>(std::move(text));
  }
  const std::size_t size = owner->size() - 1;
  note_file_read(cv, path, size);
  count_source_text(cv, size);
  return owner;
}

static void make_file_current(Converter& cv, const std::string& path, std::shared_ptr<const SourceText> owner) {
  Input& in = cv.input;
  in.owner = std::move(owner);
  in.text = in.owner->data();
  in.len = static_cast<long>(in.owner->size()) - 1;
  in.pos = 0;
  in.line = 1;
  in.file_name = path;
  in.node_file_name_pool.push_back(path);
  in.node_file_name = &in.node_file_name_pool.back();
  in.serial = in.next_serial++;
  in.is_file = true;
}

bool load_source_file(Converter& cv, const std::string& name, int& error) {
  FileStatus status;
  std::optional<std::string> path =
      find_in_search_path(cv, name, cv.settings.include_path, status, error);
  if (!path) return false;
  std::shared_ptr<const SourceText> owner = read_source_text(cv, *path, error);
  if (!owner) return false;
  make_file_current(cv, *path, std::move(owner));
  return true;
}

void reset_input_state(Converter& cv) {
  cv.input.include_nesting_refused = false;
  reset_expansion_bound(cv);
}

// A frame of generated text saves only where reading stands; one of an
// included file also saves the name and text of the source it interrupts.
static void save_source(Input& in, bool keeps_file_name) {
  if (!keeps_file_name) {
    in.saved_files.push_back(SavedFile{std::move(in.file_name), std::move(in.owner), in.node_file_name});
    in.file_name.clear();
  }
  in.source_stack.push_back(SourceFrame{in.text, in.len, in.pos, in.line, in.node_file_name, in.serial,
                                        in.is_file, keeps_file_name});
}

void push_source(Converter& cv) { save_source(cv.input, false); }

[[gnu::noinline]] static void add_generated_text_slots(Input& in, std::size_t depth) {
  while (in.generated_texts.size() <= depth) in.generated_texts.push_back(std::make_unique<std::string>());
}

// The slot of generated text for the source at this depth of the stack.
static std::string& generated_text_slot(Input& in, std::size_t depth) {
  if (depth >= in.generated_texts.size()) add_generated_text_slots(in, depth);
  return *in.generated_texts[depth];
}

// The generated text at this depth has ended: a large buffer goes, a small
// one stays for the next text.
static void release_generated_text(Input& in, std::size_t depth) {
  if (depth >= in.generated_texts.size()) return;
  std::string& slot = *in.generated_texts[depth];
  if (slot.capacity() > kKeptGeneratedCapacity) std::string().swap(slot);
}

// Makes the saved source on top current again, without any check.
static void restore_source(Converter& cv) {
  Input& in = cv.input;
  if (in.source_stack.empty()) std::abort();  // cannot happen through any input
  release_generated_text(in, in.source_stack.size());
  const SourceFrame& frame = in.source_stack.back();
  if (!frame.keeps_file_name) {
    SavedFile& saved = in.saved_files.back();
    in.file_name.swap(saved.file_name);
    in.owner = std::move(saved.owner);
    in.saved_files.pop_back();
  }
  in.text = frame.text;
  in.len = frame.length;
  in.pos = frame.position;
  in.line = frame.line;
  in.node_file_name = frame.node_file_name;
  in.serial = frame.serial;
  in.is_file = frame.is_file;
  in.source_stack.pop_back();
}

void pop_source(Converter& cv) {
  // Braces still open are reported while the ending source is still current.
  if (cv.input.interpret_depth == 0) close_unclosed_braces(cv);
  restore_source(cv);
}

void discard_sources(Converter& cv) {
  while (!cv.input.source_stack.empty()) pop_source(cv);
}

// Makes the text in the current depth's slot the current source.
static void make_slot_current(Input& in, const std::string& slot) {
  in.text = slot.c_str();  // the string's terminating zero follows the text
  in.len = static_cast<long>(slot.size());
  in.pos = 0;
  in.serial = in.next_serial++;
  in.is_file = false;
}

// A copy into the slot's buffer when it fits, else the text's own buffer.
static void set_generated_text(Input& in, std::string&& text) {
  std::string& slot = generated_text_slot(in, in.source_stack.size());
  if (text.size() <= slot.capacity()) {
    slot.assign(text.data(), text.size());
  } else {
    slot.swap(text);
  }
  make_slot_current(in, slot);
}

static void set_generated_text(Input& in, std::string_view text) {
  std::string& slot = generated_text_slot(in, in.source_stack.size());
  slot.assign(text.data(), text.size());
  make_slot_current(in, slot);
}

void set_generated_source(Converter& cv, std::string text) { set_generated_text(cv.input, std::move(text)); }

std::string expansion_key(char kind, const std::string& name, const std::string& text) {
  std::string key(1, kind);
  key += name;
  key += '\0';
  key += text;
  return key;
}

void release_exhausted_generated_source(Converter& cv) {
  Input& in = cv.input;
  if (in.is_file || in.interpret_depth == 0 || in.pos < in.len) return;
  release_generated_text(in, in.source_stack.size());
  in.text = "";
  in.len = in.pos = 0;
}

void forget_runaway_expansions(Converter& cv) { cv.input.runaway_expansions.clear(); }

// Refuses an expansion nested too deeply, or one refused before; true when
// it was refused.
static bool refuse_deep_expansion(Converter& cv, const std::string& key) {
  Input& in = cv.input;
  const bool runaway = !key.empty() && !in.runaway_expansions.empty() && in.runaway_expansions.count(key) != 0;
  if (!runaway && in.interpret_depth < kMaxExpansionDepth) return false;
  if (!in.abandoning_expansion) {
    report_located_error(cv, "`@%s' expands too deeply (more than %d levels); expansion stopped",
                         cv.reader.command_name.c_str(), kMaxExpansionDepth);
    in.expansions_stopped++;
    if (!key.empty()) in.runaway_expansions.insert(key);
  }
  if (in.interpret_depth > 0) in.abandoning_expansion = true;
  cv.reader.command_name.assign("not bye", 7);
  return true;
}

// Whether an expansion could be refused: nested that deep, or one of those
// refused before, which there mostly are none of.
static bool may_refuse(const Input& in, const std::string& key) {
  return in.interpret_depth >= kMaxExpansionDepth || (!key.empty() && !in.runaway_expansions.empty());
}

// After generated text, the command read last is no @bye, whatever the text
// held: an @bye in it ends only that text. Mostly the name says so already.
static void mark_not_bye(CommandName& command_name) {
  static constexpr std::string_view kNotBye = "not bye";
  if (command_name != kNotBye) command_name.assign(kNotBye.data(), kNotBye.size());
}

// Reads the text just made current, then returns to the source that was
// current before it.
static void read_generated_source(Converter& cv, std::size_t depth) {
  Input& in = cv.input;
  in.interpret_depth++;
  run_reader(cv);
  // An @bye inside the text may leave files it included open: they end with it.
  while (in.source_stack.size() > depth) restore_source(cv);
  in.interpret_depth--;
  if (in.interpret_depth == 0) {
    in.abandoning_expansion = false;
  } else if (in.abandoning_expansion) {
    in.pos = in.len;  // the enclosing generated text stops as well
  }
  mark_not_bye(cv.reader.command_name);
}

template <class Text>
static void interpret_generated(Converter& cv, Text&& text, const std::string& key) {
  Input& in = cv.input;
  if (may_refuse(in, key) && refuse_deep_expansion(cv, key)) return;
  if (!add_within_bound(in.bound, in.bound.text_pushed, text.size())) count_source_text(cv, text.size());
  const std::size_t depth = in.source_stack.size();
  save_source(in, true);
  set_generated_text(in, std::forward<Text>(text));
  read_generated_source(cv, depth);
}

void interpret_text(Converter& cv, std::string_view text, const std::string& key) {
  interpret_generated(cv, text, key);
}

void interpret_text(Converter& cv, const char* text, const std::string& key) {
  interpret_generated(cv, std::string_view(text), key);
}

void interpret_text(Converter& cv, const std::string& text, const std::string& key) {
  interpret_generated(cv, std::string_view(text), key);
}

void interpret_text(Converter& cv, std::string&& text, const std::string& key) {
  interpret_generated(cv, std::move(text), key);
}

void interpret_string(Converter& cv, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text_v(format, args);
  va_end(args);
  interpret_text(cv, std::move(text));
}

static void report_failed_include(Converter& cv, const std::string& name, const std::string& why) {
  report_located_error(cv, "`%c%s %s': %s", '@', cv.reader.command_name.c_str(), name.c_str(),
                       why.empty() ? "Unknown file system error" : why.c_str());
}

static void report_nesting_refused(Converter& cv, const std::string& name) {
  report_located_error(cv, "`@%s %s' nests files too deeply (more than %zu open); not included",
                       cv.reader.command_name.c_str(), name.c_str(), kMaxIncludeDepth);
  cv.input.include_nesting_refused = true;
}

void include_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  end_paragraph(cv);
  std::string name;
  read_line_argument(cv, name);
  Input& in = cv.input;
  if (open_include_count(in) >= kMaxIncludeDepth) return report_nesting_refused(cv, name);
  int error = 0;
  FileStatus status;
  std::optional<std::string> path = find_in_search_path(cv, name, cv.settings.include_path, status, error);
  if (path && in.include_nesting_refused && open_copy_of(cv, *path)) return report_nesting_refused(cv, name);
  if (cv.settings.verbose) {
    cv.platform.write_stdout(format_text("%*s%c%s %s\n", static_cast<int>(2 * (in.source_stack.size() + 1)),
                                         "", '@', cv.reader.command_name.c_str(), name.c_str()));
    cv.platform.flush_stdout();
  }
  if (!path) return report_failed_include(cv, name, error != 0 ? cv.platform.error_text(error) : "");
  // Opening a FIFO or a device could wait or read without end: decided from the status alone.
  if (!status.is_regular && !status.is_directory) return report_failed_include(cv, name, "Not a regular file");
  std::shared_ptr<const SourceText> owner = read_source_text(cv, *path, error);
  if (!owner) return report_failed_include(cv, name, error != 0 ? cv.platform.error_text(error) : "");
  push_source(cv);
  make_file_current(cv, *path, std::move(owner));
}

void folioinclude_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end) {
  include_handler(cv, phase, start, end);
}
