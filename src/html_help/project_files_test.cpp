/*
 * Checks the project, contents and index texts byte for byte against expected strings. The
 * contents and index tests write to a sink that keeps everything in memory, then compare it with a
 * head, entries and a tail put together here. These pieces are spelled out again rather than taken
 * from the code under test, so a change to the layout there must be made here too.
 */
#include "html_help/project_files.h"

#include <gtest/gtest.h>

#include "platform.h"

namespace {

// Joins all writes into one string, so the tests do not depend on where the writer cuts its
// pieces.
class StringSink : public OutputSink {
 public:
  std::string text;
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  bool close(int&) override { return true; }
};

constexpr const char* kHead =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n</HEAD>\n<BODY>\n<UL>\n";
constexpr const char* kTail = "</UL>\n</BODY>\n</HTML>\n";

// The tabs are the indent of the entry's first line; the inner lines get one more. The name and
// local path are used as given, so callers pass them already escaped.
std::string entry(const std::string& tabs, const std::string& name, const std::string& local) {
  return tabs + "<LI><OBJECT type=\"text/sitemap\">\n" + tabs + "\t<param name=\"Name\" value=\"" + name + "\">\n" +
         tabs + "\t<param name=\"Local\" value=\"" + local + "\">\n" + tabs + "\t</OBJECT>\n";
}

TEST(ProjectFiles, ProjectNamesEveryFileOnceAndOpensAtTheDefaultTopic) {
  const std::vector<std::string> pages{"Top.htm", "One.htm"};
  // The title's special characters must come out as entities in both places where it is written.
  HtmlHelpProject project{"doc", "A <b> & \"c\"", "doc.html/Top.htm", "doc.html", &pages};
  EXPECT_EQ(project_file_text(project),
            "[OPTIONS]\n"
            "Compiled file=doc.chm\n"
            "Contents file=doc.hhc\n"
            "Index file=doc.hhk\n"
            "Default topic=doc.html/Top.htm\n"
            "Title=A &lt;b&gt; &amp; &quot;c&quot;\n"
            "Language=0x409 English (United States)\n"
            "Default Window=main\n"
            "Binary TOC=No\n"
            "Binary Index=Yes\n"
            "\n[WINDOWS]\n"
            "main=\"A &lt;b&gt; &amp; &quot;c&quot;\",\"doc.hhc\",\"doc.hhk\",\"doc.html/Top.htm\",\"doc.html/Top.htm\","
            ",,,,0x63520,250,0x387e,[20,20,1000,700],,,,,,,0\n"
            "\n[FILES]\n"
            "doc.html/Top.htm\n"
            "doc.html/One.htm\n"
            "doc.html/topics.css\n");
}

TEST(ProjectFiles, ContentsNestsABookAfterItsOwnEntry) {
  StringSink sink;
  // The step from level 3 back to 1 checks that two lists close before the next entry.
  write_contents_file(sink, "doc.html",
                      {{"Home", "Top.htm", 1}, {"Part", "Part.htm", 1}, {"A & B", "A.htm", 2},
                       {"Deep", "Deep.htm", 3}, {"Last", "Last.htm", 1}});
  EXPECT_EQ(sink.text, std::string(kHead) + entry("\t", "Home", "doc.html/Top.htm") +
                           entry("\t", "Part", "doc.html/Part.htm") + "\t<UL>\n" +
                           entry("\t\t", "A &amp; B", "doc.html/A.htm") + "\t\t<UL>\n" +
                           entry("\t\t\t", "Deep", "doc.html/Deep.htm") + "\t\t</UL>\n\t</UL>\n" +
                           entry("\t", "Last", "doc.html/Last.htm") + kTail);
}

TEST(ProjectFiles, IndexRepeatsAKeywordForEachPage) {
  StringSink sink;
  write_index_file(sink, "doc.html", {{"alpha", "A.htm"}, {"alpha", "B.htm"}, {"<b>", "B.htm"}});
  EXPECT_EQ(sink.text, std::string(kHead) + entry("\t", "alpha", "doc.html/A.htm") +
                           entry("\t", "alpha", "doc.html/B.htm") + entry("\t", "&lt;b&gt;", "doc.html/B.htm") + kTail);
}

}  // namespace
