#include "output/layout_commands.h"

#include "conversion.h"
#include "output/output_test_fixture.h"

namespace {

using LayoutCommands = OutputTest;

TEST_F(LayoutCommands, ApplyParagraphIndent) {
  struct Row {
    const char* text;
    int result;
    int indent;
  };
  const Row rows[] = {
      {"asis", 0, 0},  {"none", 0, -1},    {"0", 0, -1},  {"4 spaces", 0, 4}, {" 7", 0, 7},
      {"-2", 0, -2},   {"+5", 0, 5},       {"ASIS", -1, 9}, {"None", -1, 9},  {"", -1, 9},
      {"x3", -1, 9},   {"asis ", -1, 9},
  };
  for (const Row& row : rows) {
    cv.settings.paragraph_indent = 9;
    EXPECT_EQ(apply_paragraph_indent(cv, row.text), row.result) << row.text;
    EXPECT_EQ(cv.settings.paragraph_indent, row.indent) << row.text;
  }
}

TEST(ParagraphIndentOption, RejectedTextIsABadCommandLine) {
  ConversionResult result = convert_body("x\n", {"--paragraph-indent", "wide"});
  EXPECT_EQ(result.status, 4);
}

TEST_F(LayoutCommands, SpInUnfilledTextWritesLineBreaks) {
  cv.output.fill_mode = 0;
  put_char(cv, 'a');
  interpret_text(cv, "@sp 3\n");
  EXPECT_EQ(buffer(), "\\pard{}a\\line\n\\line\n\\line\n");
}

TEST_F(LayoutCommands, SpIsCapped) {
  cv.output.fill_mode = 0;
  put_char(cv, 'a');
  interpret_text(cv, "@sp 99999\n");
  std::string expected = "\\pard{}a";
  for (int i = 0; i < 1000; i++) expected += "\\line\n";
  EXPECT_EQ(buffer(), expected);
}

// The paragraph centres the line: no spaces go before it, at any fill column.
TEST(Center, TheParagraphCentresTheLine) {
  for (const char* column : {"30000", "20", "5"}) {
    ConversionResult result = convert_body("x\n\n@center Title\n", {"--fill-column", column});
    EXPECT_EQ(rtf_body(result.rtf), "x\\par\n\\par\n\\pard\\qc{}Title\\par\n\\par\n") << column;
  }
}

TEST(Center, LeavesFillingOnAndNoIndentConsumed) {
  ConversionResult result = convert_body("x\n\n@center T\na\nb\n", {"--fill-column", "8"});
  // The next paragraph is filled again, indented again, and its "\pard" ends the centring.
  EXPECT_EQ(rtf_body(result.rtf), "x\\par\n\\par\n\\pard\\qc{}T\\par\n\\par\n\\pard{}a b\\par\n\\par\n");
}

TEST_F(LayoutCommands, CenterInsideAnEnvironmentRestoresFillingOn) {
  cv.output.fill_mode = 0;
  cv.settings.fill_column = 20;
  interpret_text(cv, "@center ab\n");
  EXPECT_EQ(written(), "\\pard\\qc{}ab\\par\n\\par\n");
  EXPECT_EQ(cv.output.fill_mode, 1);
}

TEST_F(LayoutCommands, ExdentLowersTheIndentationForItsLineOnly) {
  cv.format.indent_columns = 10;
  cv.settings.fill_column = 16;
  cv.settings.paragraph_indent = -1;
  interpret_text(cv, "@exdent aaaa bbbb\n");
  // From column 5 the line fits; at column 10 it would have broken.
  EXPECT_EQ(written(), "\\pard{}aaaa bbbb\\par\n");
  EXPECT_EQ(cv.format.indent_columns, 10);
}

TEST_F(LayoutCommands, ExdentAtTopLevelKeepsIndentationZero) {
  interpret_text(cv, "@exdent Note\n");
  EXPECT_EQ(written(), "\\pard{}Note\\par\n");
  EXPECT_EQ(cv.format.indent_columns, 0);
}

TEST(Bye, InAnIncludedFileEndsTheDocument) {
  ConversionResult result = convert_body("a\n@include part.scv\nc\n", {}, {{"part.scv", "b\n@bye\nz\n"}});
  // @include ends the paragraph before it.
  EXPECT_EQ(rtf_body(result.rtf), "a\\par\n\\par\n\\pard{}b\\par\n\\par\n");
}

}  // namespace
