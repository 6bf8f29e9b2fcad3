/*
 * Builds the HTML Help project from an RTF file that has already been written. The RTF is read
 * twice: the first pass indexes the topics, which fixes the page names, and the second makes the
 * pages, whose links may lead to topics further on. The contents come from the converter's node
 * table and the index from the topics' keywords; PageNames ties both to the pages. Everything goes
 * through one StagedProject, and an error returns before its commit.
 */
#include "html_help/html_help.h"

#include <algorithm>
#include <unordered_map>

#include "converter.h"
#include "driver/help_project.h"
#include "html_help/html_text.h"
#include "html_help/page_names.h"
#include "html_help/project_files.h"
#include "html_help/rtf_reader.h"
#include "html_help/staged_project.h"
#include "html_help/topic_index.h"
#include "html_help/topic_pages.h"
#include "indices/index_printing.h"
#include "nodes/contents_file.h"
#include "output/windows_1252.h"

namespace {

// A warning about the RTF file, located at its line.
void warn_at(Converter& cv, const std::string& file, int line, const std::string& message) {
  Input& in = cv.input;
  // Messages take their place from cv.input, so the RTF's name and line stand there for one call.
  // Both must be put back, or later messages would point into the RTF file.
  std::string saved_name = std::move(in.file_name);
  const int saved_line = in.line;
  in.file_name = file;
  in.line = line;
  report_warning(cv, "%s", message.c_str());
  in.file_name = std::move(saved_name);
  in.line = saved_line;
}

void append_page_head(std::string& page, const std::string& title) {
  page += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>";
  append_html(page, title);
  // The link is relative: the style sheet is added to the same folder as the pages.
  page += "</title>\n<link rel=\"stylesheet\" href=\"";
  page += kStyleSheetName;
  page += "\">\n</head>\n<body>\n";
}

// Each node opens its own topic: the n-th node of a context has its n-th page.
std::vector<ContentsLine> contents_lines(Converter& cv, const PageNames& names, std::string_view fallback) {
  const std::vector<NodeEntry>& nodes = cv.nodes.node_table;
  std::vector<std::string> contexts(nodes.size());
  std::vector<std::size_t> occurrence(nodes.size());
  std::unordered_map<std::string, std::size_t> seen;
  // Occurrences are counted over the whole node table before the contents tree is walked, with the
  // same folding that PageNames uses. Two nodes whose contexts differ only in case get 0 and 1,
  // and the second finds the "-2.htm" page.
  for (std::size_t i = 0; i < nodes.size(); i++) {
    contexts[i] = make_context_id(nodes[i].name);
    occurrence[i] = seen[folded_context(contexts[i])]++;
  }
  std::vector<ContentsLine> lines;
  for (const ContentsEntry& entry : contents_tree(cv)) {
    const NodeEntry& node = *entry.node;
    // The index comes from a pointer difference, so entry.node must point into node_table, and the
    // table must not grow meanwhile.
    const std::size_t i = static_cast<std::size_t>(entry.node - nodes.data());
    ContentsLine& line = lines.emplace_back();
    // Titles are the document's text; the contents file gets them as the .cnt does.
    line.title = help_file_text(cv, node.has_title && !node.title.empty() ? std::string_view(node.title) : node.name);
    const std::string* page = names.page_of(contexts[i], occurrence[i]);
    // A node whose context has no such page in the RTF opens the fallback page instead.
    line.page = page != nullptr ? std::string_view(*page) : fallback;
    line.level = std::min(entry.level, kMaxContentsLevel);
  }
  return lines;
}

std::vector<IndexLine> index_lines(const TopicIndex& index, const PageNames& names) {
  std::vector<IndexLine> lines;
  for (std::size_t t = 0; t < index.topics.size(); t++) {
    // A keyword that stands in two topics gives two lines, each with its own page.
    for (const std::string& keyword : index.topics[t].keywords) lines.push_back(IndexLine{keyword, names.page(t)});
  }
  // Sorted as the printed index is; equal keywords keep the document's order.
  std::stable_sort(lines.begin(), lines.end(), [](const IndexLine& a, const IndexLine& b) {
    return compare_index_entries(a.keyword, b.keyword) < 0;
  });
  return lines;
}

}  // namespace

void write_html_help(Converter& cv, const std::string& title) {
  const std::string& rtf_path = cv.document.output_path;
  std::string directory, name;
  split_output_path(rtf_path, directory, name);
  const std::string folder = name + ".html";
  const std::string stem = directory + name;

  // Checked before anything is opened or staged. With an RTF named doc.hhp the stem is "doc", and
  // the project file would land on the RTF itself.
  for (const char* suffix : {".hhp", ".hhc", ".hhk", ".html"}) {
    if (would_overwrite_rtf(cv, stem + suffix)) return;
  }
  int error = 0;
  std::unique_ptr<InputStream> input = cv.platform.open_file(rtf_path, error);
  if (!input) {
    report_system_error(cv, rtf_path, error);
    return;
  }
  RtfReader first_pass(*input);
  const TopicIndex index = index_topics(first_pass);
  // The reader keeps its error until asked. Without this check a failed read would pass for a
  // shorter document.
  if (first_pass.error() != 0) {
    report_system_error(cv, rtf_path, first_pass.error());
    return;
  }
  // The file is opened afresh for the second pass. first_pass refers to the stream released here
  // and must not be read again.
  input.reset();
  const PageNames names(index.topics);

  StagedProject staged(cv, stem + ".html");
  if (!staged.begin()) return;
  input = cv.platform.open_file(rtf_path, error);
  if (!input) {
    report_system_error(cv, rtf_path, error);
    return;
  }
  RtfReader second_pass(*input);
  std::string page;
  TopicPages pages(second_pass, names, index.has_prelude,
                   [&](int line, const std::string& message) { warn_at(cv, rtf_path, line, message); });
  // A topic's body may come in several pieces, so this state lives across the calls. For three
  // pieces the first opens the page and writes the head, the second adds only its body, and the
  // third adds the end tags and closes the page.
  bool page_open = false;
  const bool written = pages.run([&](std::size_t topic, const std::string& body, bool last) {
    if (topic >= index.topics.size()) return true;  // the file changed under us: no page of its own
    page.clear();
    if (!page_open) {
      if (!staged.open_page(names.page(topic))) return false;
      page_open = true;
      append_page_head(page, index.topics[topic].title);
    }
    page += body;
    if (last) page += "</body>\n</html>\n";
    staged.write_page(page);
    if (!last) return true;
    page_open = false;
    return staged.close_page();
  });
  if (!written) return;
  // Checked apart from the result of run, so that pages cut short by a read error are not
  // committed.
  if (second_pass.error() != 0) {
    report_system_error(cv, rtf_path, second_pass.error());
    return;
  }
  if (!staged.add_page(kStyleSheetName, style_sheet_text())) return;

  HtmlHelpProject project;
  project.name = name;
  project.title = help_file_text(cv, title);
  project.folder = folder;
  project.pages = &names.pages();
  const NodeEntry* top = lookup_node(cv, "Top");
  // The help opens at the first page of node Top, else at the first topic's page. Without topics,
  // first stays null and no default page is set.
  const std::string* first = top != nullptr ? names.first_page_of(make_context_id(top->name)) : nullptr;
  if (first == nullptr && names.size() > 0) first = &names.page(0);
  const std::string first_page = first != nullptr ? *first : std::string();
  if (first != nullptr) project.default_page = folder + "/" + first_page;

  const std::vector<ContentsLine> contents = contents_lines(cv, names, first_page);
  const std::vector<IndexLine> keywords = index_lines(index, names);
  // The chain stops at the first file that cannot be added, and returning here skips the commit.
  if (!staged.add_file(stem + ".hhc", [&](OutputSink& sink) { write_contents_file(sink, folder, contents); }) ||
      !staged.add_file(stem + ".hhk", [&](OutputSink& sink) { write_index_file(sink, folder, keywords); }) ||
      !staged.add_file(stem + ".hhp", project_file_text(project))) {
    return;
  }
  // Must stay last: by now the pages, the style sheet and the three project files have all been
  // staged.
  staged.commit();
}
