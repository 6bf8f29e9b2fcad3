// The contents file: the node tree below Top, as the Up pointers and the menus give it.
#include "nodes/contents_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "conversion.h"

namespace {

std::string contents_of(const std::string& body, std::vector<std::string> options = {}) {
  options.push_back("--contents");
  ConversionResult r = convert_body(body, options);
  EXPECT_EQ(r.outputs.count("doc.cnt"), 1u) << r.err;
  return r.outputs["doc.cnt"];
}

// A section takes its Up from its chapter's menu; a subsection listed there
// gets none and is still the chapter's child; the Top menu's detailed
// listing of the section does not pull it up a level.
TEST(ContentsFile, TreeFromUpPointersAndMenus) {
  const std::string body =
      "@settitle Guide\n"
      "@node Top\n@top The Guide\n"
      "@menu\n* Intro::\n* Use::\n\n* Basics::  Listed in detail.\n@end menu\n"
      "@node Intro\n@chapter Introduction\n@menu\n* Basics::\n* Deep::\n@end menu\n"
      "@node Basics\n@section Basics\n"
      "@node Deep\n@subsection Deep one\n"
      "@node Use\n@chapter Using = it\n";
  EXPECT_EQ(contents_of(body, {"--no-validate"}),
            ":Base doc.hlp\n"
            ":Title Guide\n"
            "1 The Guide=Top\n"
            "1 Introduction\n"
            "2 Introduction=Intro\n"
            "2 Basics=Basics\n"
            "2 Deep one=Deep\n"
            "1 Using - it=Use\n");
}

// Listed children first, in menu order; then the other nodes whose Up names
// the node, in document order. A menu entry whose node names another Up, a
// missing node, nodes in a cycle out of reach and footnote topics are left out;
// a cycle through Top writes each node once.
TEST(ContentsFile, ChildrenOrderAndWhatIsLeftOut) {
  const std::string body =
      "@footnotestyle separate\n"
      "@node Top,,,R\n@top Home\n"
      "@menu\n* B::\n* Missing::\n* C::\n@end menu\n"
      "@node A,,,Top\n@unnumbered First = A\nText@footnote{A note.}\n"
      "@node B,,,Top\n"
      "@node C,,,Elsewhere\n"
      "@node X,,,Y\n"
      "@node Y,,,X\n"
      "@node R,,,Top\n"
      "@node Z,,,Top\n";
  EXPECT_EQ(contents_of(body, {"--no-validate"}),
            ":Base doc.hlp\n"
            ":Title Home\n"
            "1 Home=Top\n"
            "1 B=B\n"
            "1 First - A=A\n"
            "1 R=R\n"
            "1 Z=Z\n");
}

TEST(ContentsFile, LevelsBeyondNineAreWrittenAtNine) {
  std::string body = "@node Top\n@top T\n";
  for (int i = 1; i <= 12; i++) {
    body += "@node N" + std::to_string(i) + ",,," + (i == 1 ? std::string("Top") : "N" + std::to_string(i - 1)) + "\n";
  }
  std::string expected = ":Base doc.hlp\n:Title T\n1 T=Top\n";
  for (int i = 1; i <= 11; i++) {
    const std::string n = "N" + std::to_string(i);
    expected += std::to_string(std::min(i, 9)) + " " + n + "\n";           // the book
    expected += std::to_string(std::min(i + 1, 9)) + " " + n + "=" + n + "\n";  // its own topic
  }
  expected += "9 N12=N12\n";
  EXPECT_EQ(contents_of(body, {"--no-validate"}), expected);
}

TEST(ContentsFile, LongChainOfUpPointersIsWalkedWithoutRecursion) {
  const int length = 50000;
  std::string body = "@node Top\n@top T\n";
  for (int i = 1; i <= length; i++) {
    body += "@node N" + std::to_string(i) + ",,," + (i == 1 ? std::string("Top") : "N" + std::to_string(i - 1)) + "\n";
  }
  const std::string cnt = contents_of(body, {"--no-validate"});
  EXPECT_TRUE(cnt.ends_with("\n9 N" + std::to_string(length) + "=N" + std::to_string(length) + "\n"));
  EXPECT_EQ(std::count(cnt.begin(), cnt.end(), '\n'), 3 + 2 * (length - 1) + 1);
}

// A title is the text its topic shows: no control words, glyphs as the
// characters written, 8-bit bytes as they are, on one line.
TEST(ContentsFile, TitlesAsPlainText) {
  const std::string big(100000, 'w');
  const std::string body =
      "@node Top\n@top Top @emph{title}\n@menu\n* Marked::\n* Big::\n* Untitled::\n@end menu\n"
      "@node Marked\n@chapter @code{x} caf\xE9 @samp{y} a=b @copyright{} @{@}\n"
      "@node Big\n@chapter " + big + "\n"
      "@node Untitled\n@chapter\n";
  EXPECT_EQ(contents_of(body, {"--no-validate"}),
            ":Base doc.hlp\n:Title Top title\n1 Top title=Top\n"
            "1 x caf\xE9 'y' a-b (C) {}=Marked\n"
            "1 " + big + "=Big\n"
            "1 Untitled=Untitled\n");
}

TEST(ContentsFile, WithoutATopNodeOnlyTheHeaderAndAWarning) {
  for (const std::string body : {"Just text.\n", "@node First\n@chapter One\n"}) {
    ConversionResult r = convert_body(body, {"--contents", "--no-validate"});
    EXPECT_EQ(r.outputs["doc.cnt"], ":Base doc.hlp\n:Title doc\n");
    EXPECT_NE(r.err.find("Warning: No `Top' node: the contents file `doc.cnt' lists no topic.\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
