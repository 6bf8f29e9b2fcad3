// The texts of the HTML Help project beside the topic pages: the project
// (NAME.hhp), its contents (NAME.hhc) and its index (NAME.hhk). Every path
// is relative to the project and written with "/".
#pragma once

#include <string>
#include <vector>

struct HtmlHelpProject {
  std::string name;          // NAME: the RTF file's name without directory and suffix
  std::string title;         // the help title, as the help project file has it
  std::string default_page;  // the page shown first, "NAME.html/CTX.htm"
  std::vector<std::string> files;  // every page and the style sheet, each once
};

// One line of the contents: a node's title and page at its level (1 for the
// Top node); a book holds the lines that follow it at deeper levels.
struct ContentsLine {
  std::string title;
  std::string page;  // "NAME.html/CTX.htm"
  int level = 1;
};

// One entry of the index: a keyword and a page that has it.
struct IndexLine {
  std::string keyword;
  std::string page;
};

std::string project_file_text(const HtmlHelpProject& project);
std::string contents_file_text(const std::vector<ContentsLine>& lines);
// The entries are written in the order given.
std::string index_file_text(const std::vector<IndexLine>& lines);
// The topic pages' one style sheet.
std::string style_sheet_text();
inline constexpr const char* kStyleSheetName = "topics.css";
