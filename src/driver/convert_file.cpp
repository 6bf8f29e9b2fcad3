#include "driver/convert_file.h"

#include <cerrno>

#include "converter.h"
#include "driver/help_project.h"
#include "nodes/validation.h"
#include "reader/scanning.h"

namespace {

constexpr const char* suffixes[] = {"", ".scrivo", ".scv", ".scrv"};

constexpr std::string_view kPrologue =
    "{\\rtf1\\windows \\deff0{\\fonttbl\n"
    "{\\f0\\fswiss MS Sans Serif;}{\\f1\\fmodern Courier New;}{\\f2\\ftech Symbol;}}\\fs20\n";
constexpr std::string_view kEpilogue = "}\n";

// At most this many characters of a "~user" prefix are taken as the user's name.
constexpr std::size_t kMaxUserName = 256;

// Tries the command-line name with each suffix; a name with a dot is tried as it is only.
bool load_input(Converter& cv, const std::string& name) {
  // A candidate that exists but cannot be read (a directory, a file without
  // read permission) says more than the suffixed names that do not exist.
  int reported_error = ENOENT;
  for (const char* suffix : suffixes) {
    std::string candidate = name + suffix;
    int error = 0;
    if (load_source_file(cv, candidate, error)) {
      cv.input.file_name = candidate;
      return true;
    }
    if (*suffix == '\0' && candidate.find('.') != std::string::npos) {
      report_system_error(cv, candidate, error);
      return false;
    }
    if (reported_error == ENOENT) reported_error = error;
  }
  report_system_error(cv, name, reported_error);
  return false;
}

int count_lines_before(const Input& in, long position) {
  int line = 1;
  for (long i = 0; i < position && i < in.len; i++) line += in.text[i] == '\n';
  return line;
}

// Takes the output name and sets the read position. False when there is none.
bool find_output_name(Converter& cv, const std::string& name, bool& from_command_line) {
  Input& in = cv.input;
  long found = find_forward(cv, "@setfilename", 0);
  from_command_line = cv.settings.command_line_output.has_value();
  if (found < 0 && !from_command_line) {
    report_error(cv, "No `@setfilename' found in `%s'", name.c_str());
    return false;
  }
  if (found >= 0) in.pos = found + static_cast<long>(std::string_view("@setfilename").size());
  if (!from_command_line) {
    read_up_to(cv, "\n", cv.document.output_name);
  } else {
    if (found >= 0) {
      skip_past(cv, "\n");
    } else {
      in.pos = 0;
    }
    cv.document.output_name = *cv.settings.command_line_output;
    cv.settings.command_line_output.reset();
  }
  return true;
}

bool open_output(Converter& cv, const std::string& name, bool from_command_line) {
  Document& doc = cv.document;
  if (from_command_line && doc.output_name == "-") {
    doc.output_path.assign(1, '-');
    doc.rtf_stream = &cv.platform.standard_output();
    return true;
  }
  if (from_command_line) {
    doc.output_path = doc.output_name;
  } else {
    doc.output_path = derive_output_path(cv, doc.output_name, name);
  }
  int error = 0;
  doc.owned_stream = cv.platform.create_file(doc.output_path, error);
  if (!doc.owned_stream) {
    report_system_error(cv, doc.output_path, error);
    return false;
  }
  doc.rtf_stream = doc.owned_stream.get();
  return true;
}

// The document's own frame is counted but never stopped.
void write_raw(Converter& cv, std::string_view text) {
  cv.input.bound.rtf_written += static_cast<long long>(text.size());
  cv.document.rtf_stream->write(text.data(), text.size());
}

// Whatever the buffer still holds (a last topic header, a keyword footnote
// after the last paragraph) goes out, and groups left open are closed.
void finish_body(Converter& cv) {
  cv.output.flushing_ignored = 0;
  flush_paragraph(cv);
  for (long depth = cv.output.group_depth; depth > 0; depth--) write_raw(cv, "}");
  cv.output.group_depth = 0;
}

void finish_output(Converter& cv) {
  Document& doc = cv.document;
  output_footnotes(cv);
  clear_footnotes(cv);
  finish_body(cv);
  write_rtf_epilogue(cv);
  bool file_complete = false;
  if (doc.owned_stream) {
    int error = 0;
    file_complete = doc.owned_stream->close(error);
    if (!file_complete) report_system_error(cv, doc.output_path, error);
    doc.owned_stream.reset();
  } else {
    cv.platform.flush_stdout();
  }
  doc.rtf_stream = nullptr;
  if (cv.settings.validation_enabled) validate_nodes(cv);
  // The files beside the RTF file describe a complete one only.
  if (file_complete) write_help_files(cv);
}

}  // namespace

void write_rtf(Converter& cv, const char* data, std::size_t size) {
  if (cv.document.rtf_stream == nullptr) return;
  count_rtf_written(cv, size);
  cv.document.rtf_stream->write(data, size);
}

void finish_stopped_output(Converter& cv) {
  Document& doc = cv.document;
  cv.input.bound.stopped = true;
  if (doc.rtf_stream == nullptr) return;
  finish_body(cv);
  write_rtf_epilogue(cv);
  int error = 0;
  if (doc.owned_stream && !doc.owned_stream->close(error)) report_system_error(cv, doc.output_path, error);
  doc.owned_stream.reset();
  doc.rtf_stream = nullptr;
}

void check_standard_output(Converter& cv) {
  int error = 0;
  if (cv.diagnostics.stdout_failure_reported || cv.platform.stdout_healthy(error)) return;
  cv.diagnostics.stdout_failure_reported = true;
  report_system_error(cv, "standard output", error);
}

void reset_document_state(Converter& cv) {
  cv.document.output_name.clear();
  cv.document.output_path.clear();
  cv.document.settitle_text.clear();
  cv.document.has_settitle = false;
  cv.reader.command_name.clear();
  cv.input.file_name.clear();
  cv.nodes.current_node_name.clear();
  cv.nodes.has_current_node = false;
  clear_references(cv);
  clear_insertions(cv);
  // A new file starts outside any title, and its prologue sets font 0 again.
  cv.topic.topic_title_pending = 0;
  cv.topic.topics_written = 0;
  cv.format.emitted_font = 0;
  clear_brace_stack(cv);
  // What the dropped braced commands raised ends with them: a file that ends
  // inside @w or @code must not make the next one's spaces non-breaking or
  // leave its quotes as typed.
  cv.output.non_breaking_depth = 0;
  cv.format.in_fixed_width_font = 0;
  cv.references.menu_depth = 0;
  cv.variables.unset_values_reported.clear();
  cv.output.unmapped_characters.reported.clear();
}

void convert_file(Converter& cv, const std::string& name) {
  clear_node_table(cv);
  reset_indices(cv);
  reset_document_state(cv);
  reset_paragraph(cv);
  reset_input_state(cv);

  if (!load_input(cv, name)) return;

  bool from_command_line = false;
  bool opened = false;
  if (find_output_name(cv, name, from_command_line)) {
    trim_blanks(cv.document.output_name);
    // RTF sent to standard output stands there alone, so that it can be piped on.
    if (!(from_command_line && cv.document.output_name == "-")) {
      cv.platform.write_stdout(
          format_text("Making RTF file `%s' from `%s'.\n", cv.document.output_name.c_str(), name.c_str()));
    }
    if (cv.settings.verbose) {
      cv.platform.write_stderr(format_text("  The input file contains %ld characters.\n", cv.input.len));
    }
    opened = open_output(cv, name, from_command_line);
    if (opened) {
      cv.input.line = count_lines_before(cv.input, cv.input.pos);
      write_rtf_prologue(cv);
      end_paragraph(cv);
      run_reader(cv);
    }
  }

  end_paragraph(cv);
  discard_sources(cv);
  if (opened) finish_output(cv);
  // The main file's text is released; its name stays for messages about it.
  cv.input.owner.reset();
  cv.input.text = "";
  cv.input.len = cv.input.pos = 0;
  check_standard_output(cv);
}

std::string expand_home_prefix(Converter& cv, const std::string& path) {
  if (path.empty() || path[0] != '~') return path;
  std::size_t slash = path.find('/');
  std::string rest = slash == std::string::npos ? std::string() : path.substr(slash);
  if (slash == 1) {
    // With HOME unset the home directory comes from the user database, as shells do.
    if (auto home = cv.platform.environment("HOME")) return *home + rest;
    if (auto home = cv.platform.current_user_home()) return *home + rest;
    return path;
  }
  std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  if (user.size() > kMaxUserName) return path;
  if (auto home = cv.platform.user_home(user)) return *home + rest;
  return path;
}

std::string derive_output_path(Converter& cv, const std::string& output_name,
                               const std::string& input_name) {
  std::string expanded = expand_home_prefix(cv, output_name);
  if (expanded.starts_with(".") || expanded.starts_with("/") || !input_name.starts_with("/")) {
    return expanded;
  }
  return input_name.substr(0, input_name.rfind('/') + 1) + expanded;
}

void write_rtf_prologue(Converter& cv) { write_raw(cv, kPrologue); }
void write_rtf_epilogue(Converter& cv) { write_raw(cv, kEpilogue); }
