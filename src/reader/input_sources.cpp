#include "reader/input_sources.h"

#include <cstdarg>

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

// A file already open on the stack shares its text instead of loading it again,
// so that a file including itself costs no more memory per level.
static std::shared_ptr<const std::string> open_copy_of(const Converter& cv, const std::string& path) {
  const Input& in = cv.input;
  if (in.is_file && in.node_file_name != nullptr && *in.node_file_name == path) return in.owner;
  for (const SourceFrame& frame : in.source_stack) {
    if (frame.is_file && frame.node_file_name != nullptr && *frame.node_file_name == path) {
      return frame.owner;
    }
  }
  return nullptr;
}

bool load_source_file(Converter& cv, const std::string& name, int& error) {
  FileStatus status;
  std::optional<std::string> path =
      find_in_search_path(cv, name, cv.settings.include_path, status, error);
  if (!path) return false;
  std::shared_ptr<const std::string> owner = open_copy_of(cv, *path);
  if (!owner) {
    std::string text;
    if (!cv.platform.read_file(*path, status.size, text, error)) return false;
    text.push_back('\n');  // the byte after the text is always a newline
    owner = std::make_shared<const std::string>(std::move(text));
  }
  Input& in = cv.input;
  in.owner = std::move(owner);
  in.text = in.owner->data();
  in.len = static_cast<long>(in.owner->size()) - 1;
  in.pos = 0;
  in.line = 1;
  in.file_name = *path;
  in.node_file_name_pool.push_back(*path);
  in.node_file_name = &in.node_file_name_pool.back();
  in.serial = in.next_serial++;
  in.is_file = true;
  return true;
}

void push_source(Converter& cv) {
  Input& in = cv.input;
  in.source_stack.push_back(SourceFrame{std::move(in.file_name), std::move(in.owner), in.len,
                                        in.pos, in.line, in.node_file_name, in.serial,
                                        in.is_file});
  in.file_name.clear();
}

// Makes the saved source on top current again, without any check.
static void restore_source(Converter& cv) {
  Input& in = cv.input;
  if (in.source_stack.empty()) std::abort();  // cannot happen through any input
  SourceFrame& frame = in.source_stack.back();
  in.file_name = std::move(frame.file_name);
  in.owner = std::move(frame.owner);
  in.text = in.owner ? in.owner->data() : "";
  in.len = frame.length;
  in.pos = frame.position;
  in.line = frame.line;
  in.node_file_name = frame.node_file_name;
  in.serial = frame.serial;
  in.is_file = frame.is_file;
  in.source_stack.pop_back();
  if (in.source_stack.empty()) in.refusing_includes = false;
}

void pop_source(Converter& cv) {
  // Braces still open are reported while the ending source is still current.
  if (cv.input.interpret_depth == 0) close_unclosed_braces(cv);
  restore_source(cv);
}

void discard_sources(Converter& cv) {
  while (!cv.input.source_stack.empty()) pop_source(cv);
}

void set_generated_source(Converter& cv, std::string text) {
  Input& in = cv.input;
  in.owner = std::make_shared<const std::string>(std::move(text));
  in.text = in.owner->data();  // the string's terminating zero follows the text
  in.len = static_cast<long>(in.owner->size());
  in.pos = 0;
  in.serial = in.next_serial++;
  in.is_file = false;
}

std::string expansion_key(char kind, const std::string& name, const std::string& text) {
  std::string key(1, kind);
  key += name;
  key += '\0';
  key += text;
  return key;
}

void interpret_text(Converter& cv, std::string text, const std::string& key) {
  Input& in = cv.input;
  const bool runaway = !key.empty() && in.runaway_expansions.count(key) != 0;
  if (runaway || in.interpret_depth >= kMaxExpansionDepth) {
    if (!in.abandoning_expansion) {
      report_located_error(cv, "`@%s' expands too deeply (more than %d levels); expansion stopped",
                           cv.reader.command_name.c_str(), kMaxExpansionDepth);
      in.expansions_stopped++;
      if (!key.empty()) in.runaway_expansions.insert(key);
    }
    if (in.interpret_depth > 0) in.abandoning_expansion = true;
    cv.reader.command_name = "not bye";
    return;
  }
  std::string file_name = in.file_name;
  const std::size_t depth = in.source_stack.size();
  push_source(cv);
  in.file_name = std::move(file_name);
  set_generated_source(cv, std::move(text));
  in.interpret_depth++;
  run_reader(cv);
  // An @bye inside the text may leave files it included open: they end with it.
  while (in.source_stack.size() > depth) pop_source(cv);
  in.interpret_depth--;
  if (in.interpret_depth == 0) {
    in.abandoning_expansion = false;
  } else if (in.abandoning_expansion) {
    in.pos = in.len;  // the enclosing generated text stops as well
  }
  cv.reader.command_name = "not bye";
}

void interpret_string(Converter& cv, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text_v(format, args);
  va_end(args);
  interpret_text(cv, std::move(text));
}

void include_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  end_paragraph(cv);
  std::string name;
  read_line_argument(cv, name);
  Input& in = cv.input;
  if (in.refusing_includes) return;
  if (in.source_stack.size() >= kMaxIncludeDepth) {
    report_located_error(cv, "`@%s %s' nests files too deeply (more than %zu open); not included",
                         cv.reader.command_name.c_str(), name.c_str(), kMaxIncludeDepth);
    in.refusing_includes = true;
    return;
  }
  push_source(cv);
  if (cv.settings.verbose) {
    cv.platform.write_stdout(format_text("%*s%c%s %s\n", static_cast<int>(2 * in.source_stack.size()),
                                         "", '@', cv.reader.command_name.c_str(), name.c_str()));
    cv.platform.flush_stdout();
  }
  int error = 0;
  if (!load_source_file(cv, name, error)) {
    // Back to the including source, which has not ended: no brace is checked.
    restore_source(cv);
    std::string text = error != 0 ? cv.platform.error_text(error) : std::string();
    if (text.empty()) text = "Unknown file system error";
    report_located_error(cv, "`%c%s %s': %s", '@', cv.reader.command_name.c_str(), name.c_str(),
                         text.c_str());
  }
}

void folioinclude_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end) {
  include_handler(cv, phase, start, end);
}
