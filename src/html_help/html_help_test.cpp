// The HTML Help project beside the RTF file: what it holds, when it is
// written, and that it is put in place whole or not at all.
#include "html_help/html_help.h"

#include <gtest/gtest.h>

#include "conversion.h"

namespace {

// The index lines are chosen for their edges: two give no keyword at all, and "beta; alpha" gives
// two from one line, out of order. The title holds a command, which must not show in the project
// file.
const std::string kDocument =
    "@setfilename doc.rtf\n@settitle The @code{tool} Guide\n"
    "@node Top\n@top Home\n@menu\n* One::\n@end menu\n"
    "@node One\n@chapter One\n@cindex ;\n@cindex  ; ;\n@cindex beta; alpha\nText.\n";

const std::vector<std::string> kProject{"doc.hhc",           "doc.hhk",          "doc.hhp",
                                        "doc.html/One.htm",  "doc.html/Top.htm", "doc.html/topics.css",
                                        "doc.rtf"};

// The expected text of one index entry, tabs included. The page is given relative to the project
// file, so the folder stands before it.
std::string index_entry(const std::string& name, const std::string& page) {
  return "\t<LI><OBJECT type=\"text/sitemap\">\n\t\t<param name=\"Name\" value=\"" + name +
         "\">\n\t\t<param name=\"Local\" value=\"doc.html/" + page + "\">\n\t\t</OBJECT>\n";
}

TEST(HtmlHelp, TheProjectStandsBesideTheRtfFileWhichItLeavesAsItWas) {
  // A run without the option gives the RTF that the run with it must match byte for byte.
  ConversionResult plain = run_words({"doc.scv"}, {{"doc.scv", kDocument}});
  ConversionResult r = run_words({"--html-help", "doc.scv"}, {{"doc.scv", kDocument}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(keys_of(r.outputs), kProject);
  EXPECT_EQ(r.outputs["doc.rtf"], plain.outputs["doc.rtf"]);
  EXPECT_EQ(r.outputs["doc.html/One.htm"],
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>One</title>\n"
            "<link rel=\"stylesheet\" href=\"topics.css\">\n</head>\n<body>\n"
            "<p class=\"nav\">Node: <b>One</b>, Prev: <a href=\"Top.htm\">Top</a>, Up: <a href=\"Top.htm\">Top</a></p>\n"
            "<h1>One</h1>\n<br>\n<p>Text.</p>\n<br>\n</body>\n</html>\n");
  const std::string& hhp = r.outputs["doc.hhp"];
  EXPECT_NE(hhp.find("Title=The tool Guide\n"), std::string::npos) << hhp;
  EXPECT_NE(hhp.find("Default topic=doc.html/Top.htm\n"), std::string::npos) << hhp;
  // Keywords of only ";" or blanks give no entry; the others sort as the printed index does.
  const std::string& hhk = r.outputs["doc.hhk"];
  // The 5 skips "<UL>" and its newline, so the comparison starts at the first entry.
  const std::string entries = hhk.substr(hhk.find("<UL>\n") + 5);
  // The node names are keywords too. "One" comes after "beta", which a plain byte order would turn
  // round, since capitals sort first there.
  EXPECT_EQ(entries, index_entry("alpha", "One.htm") + index_entry("beta", "One.htm") + index_entry("One", "One.htm") +
                         index_entry("Top", "Top.htm") + "</UL>\n</BODY>\n</HTML>\n");
}

TEST(HtmlHelp, WrittenOnlyForACompleteFile) {
  // Standard output, a file that fails as it is closed, a run given up at the error limit.
  ConversionResult to_stdout = run_words({"--html-help", "-o", "-", "doc.scv"}, {{"doc.scv", kDocument}});
  // With "-o -" the RTF goes to standard output, so there is no file for a project to stand
  // beside.
  EXPECT_TRUE(to_stdout.outputs.empty());
  FakePlatform full;
  full.full_files.insert("doc.rtf");
  ConversionResult failed = run_words({"--html-help", "doc.scv"}, {{"doc.scv", kDocument}}, &full);
  // The RTF file itself remains after the failed close, but no project is made from it.
  EXPECT_EQ(keys_of(failed.outputs), std::vector<std::string>{"doc.rtf"});
  ConversionResult gave_up =
      run_words({"--html-help", "-e", "1", "doc.scv"}, {{"doc.scv", kDocument + "@end x\n@end y\n@end z\n"}});
  // The three unmatched @end lines go past the limit of one error, so the run ends early with
  // status 1 and its RTF counts as incomplete.
  EXPECT_EQ(gave_up.status, 1);
  EXPECT_EQ(keys_of(gave_up.outputs), std::vector<std::string>{"doc.rtf"});
}

TEST(HtmlHelp, AnOlderProjectIsReplacedWholeWithNoStalePage) {
  FakePlatform fake;
  // The older project has a page for a node that this document lacks. Merging the new pages into
  // the old folder would keep Gone.htm; the comparison with kProject below shows that the folder
  // is replaced.
  fake.directories.insert("doc.html");
  fake.outputs["doc.html/Gone.htm"] = "stale";
  fake.outputs["doc.hhp"] = "old";
  ConversionResult r = run_words({"--html-help", "doc.scv"}, {{"doc.scv", kDocument}}, &fake);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(keys_of(r.outputs), kProject);
  EXPECT_NE(r.outputs["doc.hhp"], "old");
  // The names used while staging must be gone at the end, both as files and as directories.
  for (const std::string& temporary : fake.temporaries) {
    EXPECT_EQ(fake.outputs.count(temporary), 0u) << temporary;
    EXPECT_EQ(fake.directories.count(temporary), 0u) << temporary;
  }
}

TEST(HtmlHelp, AFolderThatCannotBeMadeLeavesTheOlderProjectAsItWas) {
  struct Case {
    const char* what;
    std::function<void(FakePlatform&)> set_up;
    std::string message;
  };
  // The first two cases fail over the folder. In the third only the .hhp file cannot be written,
  // and then the folder and the other files must not appear either.
  const Case cases[] = {
      {"folder cannot be written", [](FakePlatform& f) { f.unwritable.insert("doc.html"); },
       "doc.html: Permission denied\n"},
      {"a file stands in its place", [](FakePlatform& f) { f.files["doc.html"] = "a file"; },
       "doc.html: Not a directory\n"},
      {"the project file cannot be written", [](FakePlatform& f) { f.unwritable.insert("doc.hhp"); },
       "doc.hhp: Permission denied\n"},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    // An older project file stands there before the run; each case must leave its text alone.
    fake.outputs["doc.hhp"] = "old";
    c.set_up(fake);
    ConversionResult plain = run_words({"doc.scv"}, {{"doc.scv", kDocument}});
    ConversionResult r = run_words({"--html-help", "doc.scv"}, {{"doc.scv", kDocument}}, &fake);
    // The failure shows in the exit status and in one message, though the RTF file is complete.
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.err, c.message) << c.what;
    EXPECT_EQ(r.outputs["doc.hhp"], "old") << c.what;
    EXPECT_EQ(r.outputs["doc.rtf"], plain.outputs["doc.rtf"]) << c.what;
    // Apart from the RTF and the old .hhp nothing may be left, so this also catches a half-made
    // folder or a leftover temporary file.
    for (const auto& [path, text] : r.outputs) {
      EXPECT_TRUE(path == "doc.rtf" || path == "doc.hhp") << c.what << ": " << path;
    }
  }
}

TEST(HtmlHelp, NoFileOfTheProjectTakesTheRtfFilesName) {
  // The first name clashes with the project file, the second with the folder of pages. In both
  // cases the whole project is given up, not just the file that clashes.
  for (const char* rtf : {"doc.hhp", "doc.html"}) {
    ConversionResult r = run_words({"--html-help", "-o", rtf, "doc.scv"}, {{"doc.scv", kDocument}});
    EXPECT_EQ(r.status, 2) << rtf;
    EXPECT_EQ(r.err, "`" + std::string(rtf) + "' would overwrite the RTF file; not written\n") << rtf;
    EXPECT_EQ(keys_of(r.outputs), std::vector<std::string>{rtf});
  }
}

TEST(HtmlHelp, TheDocumentsTextReachesTheProjectFilesInTheirCharacterSet) {
  // UTF-8 titles and names become Windows-1252 there, as in the contents file.
  const std::string document =
      "@setfilename doc.rtf\n@settitle Mar\xC3\xA9\x65s\n@node Top\n@top Mar\xC3\xA9\x65s\n@cindex \xC3\xA9t\xC3\xA9\nText.\n";
  ConversionResult r = run_words({"--html-help", "doc.scv"}, {{"doc.scv", document}});
  EXPECT_EQ(r.err, "");
  // The two bytes C3 A9 become the single byte E9. The letter after it is spelled \x65 because a
  // hex escape takes in every hex digit that follows, and a plain "e" is one.
  EXPECT_NE(r.outputs["doc.hhp"].find("Title=Mar\xE9\x65s\n"), std::string::npos) << r.outputs["doc.hhp"];
  EXPECT_NE(r.outputs["doc.hhc"].find("value=\"Mar\xE9\x65s\""), std::string::npos) << r.outputs["doc.hhc"];
  EXPECT_NE(r.outputs["doc.hhk"].find("value=\"\xE9t\xE9\""), std::string::npos) << r.outputs["doc.hhk"];
  // The page's title comes by another way, from the RTF read back, and must end in the same
  // character set.
  EXPECT_NE(r.outputs["doc.html/Top.htm"].find("<title>Mar\xE9\x65s</title>"), std::string::npos);
}

TEST(HtmlHelp, HostileTitlesAreEscapedWhole) {
  std::string title;
  // Each round adds 15 bytes, 75,000 in all: three reserved characters, a lone byte E9 that is not
  // valid UTF-8, and a command to be read.
  for (int i = 0; i < 5000; i++) title += "<&\"\xE9@code{x}'s ";
  const std::string document = "@setfilename doc.rtf\n@node Top\n@top " + title + "\n@cindex " + title + "\nText.\n";
  ConversionResult r = run_words({"--html-help", "doc.scv"}, {{"doc.scv", document}});
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 200);
  const std::string& page = r.outputs["doc.html/Top.htm"];
  const std::size_t at = page.find("<title>");
  ASSERT_NE(at, std::string::npos);
  // Two full rounds and the start of a third. The lone E9 passes through unchanged, and the
  // apostrophe stays since append_html_byte does not replace it.
  const std::string start = "<title>&lt;&amp;&quot;\xE9x's &lt;&amp;&quot;\xE9x's &lt;&amp;";
  EXPECT_EQ(page.substr(at, start.size()), start);
  EXPECT_EQ(page.find("<\"", at), std::string::npos);
  // An index entry's keyword is the text it shows.
  EXPECT_NE(r.outputs["doc.hhk"].find("value=\"&lt;&amp;&quot;\xE9x's &lt;&amp;"), std::string::npos);
}

}  // namespace
