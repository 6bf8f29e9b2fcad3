/*
 * Builds the files that accompany a finished RTF file: a project file, a contents file and an HTML
 * Help project, each only when its setting asks for it. While the document is read,
 * settitle_handler merely stores the raw title line and its number. write_help_files later has
 * that text interpreted through the same converter, so it borrows the input line number and
 * paragraph buffer that the document itself used. The names of the project and contents files are
 * cut from the RTF path, which is why each is checked against that path before it is written.
 */
#include "driver/help_project.h"

#include "converter.h"
#include "driver/replace_file.h"
#include "html_help/html_help.h"
#include "nodes/contents_file.h"
#include "output/plain_text.h"
#include "output/windows_1252.h"
#include "reader/scanning.h"

namespace {

// The text that markup shows, read as the document reads it, once the RTF
// file is complete: nothing of it reaches that file, and its messages name
// the line it stood on. The paragraph buffer is left empty.
std::string plain_text_of_markup(Converter& cv, const std::string& markup, int line) {
  Input& in = cv.input;
  const int saved_line = in.line;
  reset_paragraph(cv);
  cv.topic.topic_title_pending = 0;
  // With flushing suspended the interpreted text stays in the paragraph buffer, so it has to be
  // converted before flushing resumes and the buffer is reset.
  suspend_flushing(cv);
  in.line = line;
  interpret_text(cv, markup);
  std::string text = rtf_to_plain_text(cv.output.paragraph_buffer.view());
  resume_flushing(cv);
  reset_paragraph(cv);
  in.line = saved_line;
  return text;
}

// Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is returned.
std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

bool would_overwrite_rtf(Converter& cv, const std::string& path) {
  if (path != cv.document.output_path) return false;
  report_error(cv, "`%s' would overwrite the RTF file; not written", path.c_str());
  return true;
}

void settitle_handler(Converter& cv, HandlerPhase, Pos, Pos) {
  Input& in = cv.input;
  Document& doc = cv.document;
  // Line and position are taken before the skip, which moves the input past the text to be kept.
  const int line = in.line;
  const long start = in.pos;
  skip_past(cv, "\n");
  // A later title line is still consumed, but its text is dropped.
  if (doc.has_settitle) return;
  long end = in.pos;
  if (end > start && in.text[end - 1] == '\n') end--;
  doc.settitle_text.assign(in.text + start, static_cast<std::size_t>(end - start));
  trim_blanks(doc.settitle_text);
  doc.settitle_line = line;
  // Set even when the text is empty, so an empty first line also shuts out later ones.
  doc.has_settitle = true;
}

void split_output_path(const std::string& path, std::string& directory, std::string& name) {
  const std::size_t slash = path.rfind('/');
  directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = base_name(path);
  const std::size_t dot = name.rfind('.');
  // Only the last suffix goes, and a leading dot is kept: "guide.v2.rtf" gives "guide.v2",
  // ".hidden" stays whole.
  if (dot != std::string::npos && dot != 0) name.erase(dot);
}

std::string help_project_text(const HelpProject& project) {
  std::string text = "[OPTIONS]\n";
  text += "TITLE=" + project.title + "\n";
  if (!project.contents.empty()) text += "CONTENTS=" + project.contents + "\n";
  text += "ERRORLOG=" + project.name + ".err\n";
  if (project.contents_file) text += "CNT=" + project.name + ".cnt\n";
  text += "\n[FILES]\n" + project.rtf_file_name + "\n";
  if (project.browse_buttons) text += "\n[CONFIG]\nBrowseButtons()\n";
  return text;
}

std::string help_title(Converter& cv) {
  Document& doc = cv.document;
  if (doc.has_settitle) {
    std::string title = plain_text_of_markup(cv, doc.settitle_text, doc.settitle_line);
    // Markup that shows no text falls through to the Top node's title.
    if (!title.empty()) return title;
  }
  if (const NodeEntry* top = lookup_node(cv, "Top"); top != nullptr && top->has_title && !top->title.empty()) {
    return top->title;
  }
  std::string directory, name;
  split_output_path(doc.output_name, directory, name);
  return name;
}

void write_help_files(Converter& cv) {
  const Settings& settings = cv.settings;
  if (!settings.help_project && !settings.contents_file && !settings.html_help) return;
  const std::string& rtf_path = cv.document.output_path;
  std::string directory;
  HelpProject project;
  split_output_path(rtf_path, directory, project.name);
  project.rtf_file_name = base_name(rtf_path);
  project.contents_file = settings.contents_file;
  project.browse_buttons = settings.browse_sequences;
  const NodeTable& nodes = cv.nodes;
  const bool has_top = lookup_node(cv, "Top") != nullptr;
  if (has_top) {
    project.contents = make_context_id("Top");
  } else if (!nodes.node_table.empty()) {
    project.contents = make_context_id(nodes.node_table.front().name);
  }
  // The tree is taken before the title is read: markup in the title cannot change it.
  std::string contents;
  if (settings.contents_file) contents = contents_topics(cv);
  project.title = help_title(cv);
  // Each project entry is one line, so a line break inside the title would cut it short.
  for (char& c : project.title) {
    if (c == '\n' || c == '\r') c = ' ';
  }

  const std::string stem = directory + project.name;
  if (settings.help_project) {
    const std::string path = stem + ".hpj";
    if (!would_overwrite_rtf(cv, path)) replace_file(cv, path, help_file_text(cv, help_project_text(project)));
  }
  if (settings.contents_file) {
    const std::string path = stem + ".cnt";
    if (!would_overwrite_rtf(cv, path)) {
      if (!has_top) report_warning(cv, "No `Top' node: the contents file `%s' lists no topic", path.c_str());
      replace_file(cv, path, help_file_text(cv, contents_header(project.name, project.title) + contents));
    }
  }
  if (settings.html_help) write_html_help(cv, project.title);
}
