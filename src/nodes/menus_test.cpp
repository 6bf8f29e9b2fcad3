#include "nodes/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion.h"
#include "converter.h"
#include "fake_platform.h"
#include "nodes/references.h"
#include "output/output_test_fixture.h"

namespace {

TEST(IsolateNodename, CutsTheNameOffWhatFollowsIt) {
  struct Case {
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {"Intro.  How to begin", "Intro"},
      {"  Intro.", "Intro"},
      {"Getting started. More text", "Getting started"},  // spaces stay inside a name
      {"Intro,description", "Intro"},
      {"Intro\tdescription", "Intro"},
      {"v1.2 notes", "v1.2 notes"},  // a period inside a word ends nothing
      {"Intro.)", "Intro"},
      {".hidden", ""},
      {"", ""},
      {"   ", ""},
      {"(other)Top.", "(other)Top"},
      {"(other)Top. More", "(other)Top"},
      {"(other) Top", "(other)"},  // a space right after the file ends the name
      {"(a(b)c)Node, x", "(a(b)c)Node"},
      {"(a, b.\tc)Node", "(a, b.\tc)Node"},  // nothing ends it inside the parentheses
      {"(unclosed, text. more", "(unclosed, text. more"},
      {"Node (x). y", "Node (x)"},  // parentheses after the start do not nest
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    isolate_nodename(text);
    EXPECT_EQ(text, c.name) << "text: " << c.text;
  }
}

// A converter reading menu lines; the read position on the newline before an entry.
struct MenuText {
  FakePlatform fake;
  Converter cv{fake};
  explicit MenuText(std::string text) {
    set_generated_source(cv, std::move(text));
    cv.input.file_name = "doc.scv";
    cv.input.line = 7;
  }
};

TEST(ReadMenuEntryNode, BothFormsGiveTheNameAndLeaveThePositionAndLineAsTheyWere) {
  struct Case {
    const char* text;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"\n* Intro:: Getting started\nnext", "Intro"},
      {"\n* First steps: Intro.  How to begin\n", "Intro"},
      {"\n* Label: top\n", "Top"},               // normalised
      {"\n* A@@B::\n", "A@B"},
      {"\n* Label: Node:\n", "Node"},            // a colon left at the end goes
      {"\n* Other: (other)Top.\n", "(other)Top"},
      {"\n* no colon here\n", ""},
      {"\n* Last: Node", "Node"},                // the text ends without a newline
      {"\nplain line\n", std::nullopt},
      {"\n*Intro::\n", std::nullopt},
  };
  for (const Case& c : cases) {
    MenuText m(c.text);
    EXPECT_EQ(read_menu_entry_node(m.cv, false), c.name) << c.text;
    EXPECT_EQ(m.cv.input.pos, 0) << c.text;
    EXPECT_EQ(m.cv.input.line, 7) << c.text;
    EXPECT_TRUE(m.cv.references.reference_list.empty()) << c.text;
  }
}

TEST(ReadMenuEntryNode, RecordsAMenuReferenceAtTheCurrentLine) {
  MenuText m("\n* Label: Target. Description\n");
  m.cv.nodes.current_node_name = "Parent";
  m.cv.nodes.has_current_node = true;
  m.cv.nodes.current_section_level = 2;
  EXPECT_EQ(read_menu_entry_node(m.cv, true), std::nullopt);
  ASSERT_EQ(m.cv.references.reference_list.size(), 1u);
  const NodeReference& ref = m.cv.references.reference_list[0];
  EXPECT_EQ(name_of(m.cv, ref.target), "Target");
  EXPECT_EQ(name_of(m.cv, ref.containing_node), "Parent");
  EXPECT_EQ(ref.line, 7);
  EXPECT_EQ(ref.level, 2);
  EXPECT_EQ(ref.kind, MENU_REFERENCE);
  EXPECT_EQ(m.cv.input.pos, 0);
}

// An entry opens the paragraph as a letter would (without the letter), then
// writes its jump; with no headers inside a menu nothing opens and the jump
// keeps only its context string.
struct WriteMenuEntry : OutputTest {
  void write(std::string text) {
    set_generated_source(cv, std::move(text));
    cv.references.menu_depth = 1;
    write_menu_entry(cv);
  }
};

TEST_F(WriteMenuEntry, OpensAClosedParagraphWithoutALetter) {
  write("* Intro:: Getting started\n");
  EXPECT_EQ(buffer(), "\\pard{}{\\uldb Intro}{\\v Intro}\\tab ");
  EXPECT_EQ(cv.input.pos, 10);  // the description is left to the reader
}

TEST_F(WriteMenuEntry, AnOpenParagraphGetsNothingBeforeTheJump) {
  put_char(cv, 'x');
  write("* Label: top. More @code{c}\n");
  EXPECT_EQ(buffer(), "\\pard{}x{\\uldb Label}{\\v top}\\tab More {\\f1 c}");
  EXPECT_EQ(cv.input.text[cv.input.pos], '\n');  // the reader sees the newline again
}

TEST_F(WriteMenuEntry, WithoutHeadersOnlyTheContextStringStays) {
  cv.settings.no_headers = true;
  write("* First steps: Intro.  How to begin\n");
  EXPECT_EQ(buffer(), "{\\uldb }{\\v Intro}\\tab ");
}

// A menu that is never ended still turns its entries into jumps, and the file
// is finished.
TEST(Menus, NeverEndedStillWritesItsEntries) {
  const ConversionResult result = convert_body("x\n\n@menu\n* A:: d\n* B: C.\n", {"--no-validate"});
  EXPECT_NE(result.rtf.find("{\\uldb A}{\\v A}\\tab d"), std::string::npos) << result.rtf;
  EXPECT_NE(result.rtf.find("{\\uldb B}{\\v C}\\tab "), std::string::npos) << result.rtf;
  EXPECT_TRUE(is_whole_rtf(result.rtf));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
