// The texts of the HTML Help project beside the topic pages: the project
// (NAME.hhp), its contents (NAME.hhc) and its index (NAME.hhk). Every path
// is relative to the project and written with "/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

class OutputSink;

struct HtmlHelpProject {
  std::string name;          // NAME: the RTF file's name without directory and suffix
  std::string title;         // the help title in the help files' character set
  std::string default_page;  // the page shown first, "NAME.html/CTX.htm"
  std::string folder;        // "NAME.html"
  const std::vector<std::string>* pages = nullptr;  // the topics' pages, in the folder
};

// One line of the contents: a node's title and page at its level (1 for the
// Top node); a book holds the lines that follow it at deeper levels.
struct ContentsLine {
  std::string title;  // in the help files' character set
  std::string_view page;  // in the folder
  int level = 1;
};

// One entry of the index: a keyword and a page that has it.
struct IndexLine {
  std::string_view keyword;  // as the RTF has it
  std::string_view page;  // in the folder
};

std::string project_file_text(const HtmlHelpProject& project);
// These two are written to the sink a piece at a time: an index may be large.
void write_contents_file(OutputSink& sink, std::string_view folder, const std::vector<ContentsLine>& lines);
// The entries are written in the order given.
void write_index_file(OutputSink& sink, std::string_view folder, const std::vector<IndexLine>& lines);
// The topic pages' one style sheet.
std::string style_sheet_text();
inline constexpr const char* kStyleSheetName = "topics.css";
