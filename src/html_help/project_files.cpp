/*
 * Builds the texts that go beside the topic pages. The project file and the style sheet come back
 * as whole strings, while the contents and the index are streamed to an OutputSink. The two
 * streamed files share one sitemap head, tail and entry layout; the contents also nest lists by
 * level. Their text gathers in a PieceWriter, which hands it on between entries and passes on the
 * rest when it goes out of scope. The sink is not closed here, so the caller does that after the
 * function returns.
 */
#include "html_help/project_files.h"

#include "html_help/html_text.h"
#include "platform.h"

namespace {

constexpr std::string_view kSitemapHead =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n"
    "<HTML>\n<HEAD>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
    "</HEAD>\n<BODY>\n<UL>\n";
constexpr std::string_view kSitemapTail = "</UL>\n</BODY>\n</HTML>\n";

// Gathers text and hands it to the sink in pieces of some 64 kB.
class PieceWriter {
 public:
  explicit PieceWriter(OutputSink& sink) : sink_(sink) {}
  // Writes what has gathered since the last spill, so the sink must outlive the writer. The
  // closing lines of a sitemap reach the sink only here.
  ~PieceWriter() { sink_.write(text_.data(), text_.size()); }
  std::string& text() { return text_; }
  void spill() {
    // Callers spill after whole entries, so a piece can run somewhat past 65536 bytes. Clearing
    // keeps the same string object, so a reference taken from text() stays good.
    if (text_.size() < (1 << 16)) return;
    sink_.write(text_.data(), text_.size());
    text_.clear();
  }

 private:
  OutputSink& sink_;
  std::string text_;
};

// The name, folder and page each go through project_text, which turns "A & B" into "A &amp; B".
// The indent must not be negative, as it is cast to an unsigned count of tabs.
void append_entry(std::string& text, std::string_view name, std::string_view folder, std::string_view page,
                  int indent) {
  const std::size_t tabs = static_cast<std::size_t>(indent);
  text.append(tabs, '\t').append("<LI><OBJECT type=\"text/sitemap\">\n");
  text.append(tabs + 1, '\t').append("<param name=\"Name\" value=\"").append(project_text(name)).append("\">\n");
  text.append(tabs + 1, '\t').append("<param name=\"Local\" value=\"").append(project_text(folder));
  text.append("/").append(project_text(page)).append("\">\n");
  text.append(tabs + 1, '\t').append("</OBJECT>\n");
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
  if (project.pages != nullptr) {
    for (const std::string& page : *project.pages) text += project.folder + "/" + page + "\n";
  }
  text += project.folder + "/" + kStyleSheetName + "\n";
  return text;
}

void write_contents_file(OutputSink& sink, std::string_view folder, const std::vector<ContentsLine>& lines) {
  PieceWriter writer(sink);
  std::string& text = writer.text();
  text += kSitemapHead;
  // The sitemap head has already opened the list of level 1. Levels 1, 2, 3, 1 therefore open one
  // list before the second entry and one before the third, and close two before the fourth.
  int level = 1;
  for (const ContentsLine& line : lines) {
    // A deeper line opens the book of the line before it; a shallower one closes books.
    for (; level < line.level; level++) text.append(static_cast<std::size_t>(level), '\t').append("<UL>\n");
    for (; level > line.level; level--) text.append(static_cast<std::size_t>(level - 1), '\t').append("</UL>\n");
    append_entry(text, line.title, folder, line.page, level);
    writer.spill();
  }
  // Lists still open after the last line are closed down to level 1; the tail closes that one.
  for (; level > 1; level--) text.append(static_cast<std::size_t>(level - 1), '\t').append("</UL>\n");
  text += kSitemapTail;
}

void write_index_file(OutputSink& sink, std::string_view folder, const std::vector<IndexLine>& lines) {
  PieceWriter writer(sink);
  std::string& text = writer.text();
  text += kSitemapHead;
  for (const IndexLine& line : lines) {
    append_entry(text, line.keyword, folder, line.page, 1);
    writer.spill();
  }
  text += kSitemapTail;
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
