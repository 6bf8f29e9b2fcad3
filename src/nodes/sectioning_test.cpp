#include "nodes/sectioning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "converter.h"
#include "fake_platform.h"

namespace {

struct LevelCase {
  std::string text;
  int offset;
  int level;
};

TEST(SectionLevelAt, FindsTheCommandPastBlankCommentAndIndexLines) {
  const std::vector<LevelCase> cases = {
      {"\n\n@c a comment\n@cindex intro\n@section Intro\n", 0, 3},
      {"  \t\n@comment x\n@findex f\n@kindex k\n@pindex p\n@tindex t\n@vindex v\n@chapter C\n", 0, 2},
      {"\n@c\n@top T\n", 0, 1},           // "@c" then a newline is a comment line too
      {"\n@c\t\n@unnumbered U\n", 0, 2},
      {"\n@cindex", 0, -1},              // skipped to the end of the text
      {"\n@chapter", 0, 2},              // the name may end with the text
      {"\n@ichapter Title\n", 0, 2},
      {"\n@iappendixsec A\n", 0, 3},
      {"\n@appendixsection A\n", 0, 3},
      {"\n@subsubsec x\n", 0, 5},        // a row without a command of that name
      {"\n@unnumberedsubsubsec x\n", 0, 5},
      {"\n@heading H\n", 0, -1},
      {"\n@majorheading H\n", 0, -1},
      {"\nplain text\n@chapter C\n", 0, -1},
      {"\n", 0, -1},
      {"", 0, -1},
      {"\n@chapters C\n", 0, -1},        // names match whole
      {"\n@chapter{C}\n", 0, -1},        // a name ends only at a blank
      {"\n@cc x\n@chapter C\n", 0, -1},  // "@cc" is no comment
      {"\n@section S\n", -1, 2},
      {"\n@chapter C\n", -1, 1},
      {"\n@chapter C\n", -3, 0},         // clamped below
      {"\n@top T\n", -7, 0},
      {"\n@subsubsection S\n", 1, 5},    // clamped above
      {"\n@chapter C\n", 2, 4},
  };
  for (const LevelCase& c : cases) {
    FakePlatform fake;
    Converter cv(fake);
    cv.nodes.section_level_offset = c.offset;
    EXPECT_EQ(section_level_at(cv, c.text), c.level) << "offset " << c.offset << ": " << c.text;
  }
}

TEST(SectionTable, HoldsTheLevelsInTheirOrder) {
  std::vector<std::pair<std::string, int>> rows;
  for (const SectionLevel* row = section_table; row->name != nullptr; row++) rows.emplace_back(row->name, row->level);
  const std::vector<std::pair<std::string, int>> expected = {
      {"unnumberedsubsubsec", 5}, {"unnumberedsubsec", 4}, {"unnumberedsec", 3}, {"unnumbered", 2},
      {"appendixsubsubsec", 5},   {"appendixsubsec", 4},   {"appendixsec", 3},   {"appendixsection", 3},
      {"appendix", 2},            {"subsubsec", 5},        {"subsubsection", 5}, {"subsection", 4},
      {"section", 3},             {"chapter", 2},          {"top", 1}};
  EXPECT_EQ(rows, expected);
}

// Every sectioning and heading command writes the same heading: the first
// after a topic header titles the topic and is large, a second is only bold.
TEST(Headings, EveryCommandWritesATitledHeadingThenABoldOne) {
  const char* const commands[] = {
      "chapter", "ichapter", "section", "isection", "subsection", "isubsection", "subsubsection",
      "isubsubsection", "unnumbered", "iunnumbered", "unnumberedsec", "iunnumberedsec", "unnumberedsubsec",
      "iunnumberedsubsec", "unnumberedsubsubsec", "iunnumberedsubsubsec", "appendix", "iappendix",
      "appendixsec", "iappendixsec", "appendixsection", "iappendixsection", "appendixsubsec",
      "iappendixsubsec", "appendixsubsubsec", "iappendixsubsubsec", "majorheading", "chapheading",
      "heading", "subheading", "subsubheading"};
  const std::string header =
      "\\page\\pard Node: {\\b A}, \\keepn Next: {\\uldb }{\\v }, Prev: {\\uldb }{\\v }, Up: {\\uldb Top}{\\v Top}\\line\n"
      "K{\\footnote K A}\n#{\\footnote A}\n";
  for (const char* command : commands) {
    const std::string name = command;
    const ConversionResult result =
        convert_body("@node A,,,Top\n@" + name + " One @code{x}\n@" + name + " Two\n", {"--no-validate"});
    EXPECT_EQ(rtf_body(result.rtf), header +
                                        "${\\footnote \\pard{}One {\\f1 x}}\\par\n"
                                        "\\pard{\\fs24\\b One {\\f1 x}}\\par\n\\par\n"
                                        "\\pard{\\b Two}\\par\n\\par\n")
        << name;
    EXPECT_EQ(result.err, "") << name;
  }
}

// A title is shown up to a zero byte in it, plain words or markup.
TEST(Headings, TitleEndsAtAZeroByte) {
  const std::string header =
      "\\page\\pard Node: {\\b A}, \\keepn Next: {\\uldb }{\\v }, Prev: {\\uldb }{\\v }, Up: {\\uldb Top}{\\v Top}\\line\n"
      "K{\\footnote K A}\n#{\\footnote A}\n";
  struct Case {
    std::string title;
    std::string shown;
  } const cases[] = {
      {std::string("One\0Two", 7), "One"},
      {std::string("y @code{x}\0z", 12), "y {\\f1 x}"},
  };
  for (const Case& c : cases) {
    const ConversionResult result = convert_body("@node A,,,Top\n@section " + c.title + "\n", {"--no-validate"});
    EXPECT_EQ(rtf_body(result.rtf), header + "${\\footnote \\pard{}" + c.shown + "}\\par\n\\pard{\\fs24\\b " + c.shown +
                                        "}\\par\n\\par\n")
        << c.shown;
  }
}

}  // namespace
