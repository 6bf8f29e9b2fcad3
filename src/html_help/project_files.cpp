#include "html_help/project_files.h"

#include "html_help/html_text.h"

namespace {

constexpr const char* kSitemapHead =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n"
    "<HTML>\n<HEAD>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
    "</HEAD>\n<BODY>\n";
constexpr const char* kSitemapTail = "</BODY>\n</HTML>\n";

void append_entry(std::string& text, const std::string& name, const std::string& page, int indent) {
  text.append(static_cast<std::size_t>(indent), '\t');
  text += "<LI><OBJECT type=\"text/sitemap\">\n";
  text.append(static_cast<std::size_t>(indent + 1), '\t');
  text += "<param name=\"Name\" value=\"" + project_text(name) + "\">\n";
  text.append(static_cast<std::size_t>(indent + 1), '\t');
  text += "<param name=\"Local\" value=\"" + project_text(page) + "\">\n";
  text.append(static_cast<std::size_t>(indent + 1), '\t');
  text += "</OBJECT>\n";
}

}  // namespace

std::string project_file_text(const HtmlHelpProject& project) {
  const std::string title = project_text(project.title);
  const std::string& name = project.name;
  std::string text = "[OPTIONS]\n";
  text += "Compiled file=" + name + ".chm\n";
  text += "Contents file=" + name + ".hhc\n";
  text += "Index file=" + name + ".hhk\n";
  text += "Default topic=" + project.default_page + "\n";
  text += "Title=" + title + "\n";
  text += "Language=0x409 English (United States)\n";
  text += "Default Window=main\n";
  text += "Binary TOC=No\n";
  text += "Binary Index=Yes\n";
  text += "\n[WINDOWS]\n";
  // The navigation pane is shown, 250 pixels wide: a width of 0 would hide the contents.
  text += "main=\"" + title + "\",\"" + name + ".hhc\",\"" + name + ".hhk\",\"" + project.default_page + "\",\"" +
          project.default_page + "\",,,,,0x63520,250,0x387e,[20,20,1000,700],,,,,,,0\n";
  text += "\n[FILES]\n";
  for (const std::string& file : project.files) text += file + "\n";
  return text;
}

std::string contents_file_text(const std::vector<ContentsLine>& lines) {
  std::string text = kSitemapHead;
  text += "<UL>\n";
  int level = 1;
  for (const ContentsLine& line : lines) {
    // A deeper line opens the book of the line before it; a shallower one closes books.
    for (; level < line.level; level++) text.append(static_cast<std::size_t>(level), '\t').append("<UL>\n");
    for (; level > line.level; level--) text.append(static_cast<std::size_t>(level - 1), '\t').append("</UL>\n");
    append_entry(text, line.title, line.page, level);
  }
  for (; level > 1; level--) text.append(static_cast<std::size_t>(level - 1), '\t').append("</UL>\n");
  text += "</UL>\n";
  text += kSitemapTail;
  return text;
}

std::string index_file_text(const std::vector<IndexLine>& lines) {
  std::string text = kSitemapHead;
  text += "<UL>\n";
  for (const IndexLine& line : lines) append_entry(text, line.keyword, line.page, 1);
  text += "</UL>\n";
  text += kSitemapTail;
  return text;
}

std::string style_sheet_text() {
  return "body { font-family: \"MS Sans Serif\", Arial, sans-serif; font-size: 10pt; margin: 8pt; }\n"
         "p, pre, h1, h2 { margin: 0; }\n"
         "h1 { font-size: 12pt; }\n"
         "h2 { font-size: 10pt; }\n"
         "pre, code { font-family: \"Courier New\", monospace; }\n"
         "pre { white-space: pre-wrap; }\n"
         ".nav { background: #eeeeee; padding: 2pt 4pt; margin-bottom: 6pt; }\n"
         ".sc { font-variant: small-caps; }\n"
         ".tab { display: inline-block; width: 2em; }\n";
}
