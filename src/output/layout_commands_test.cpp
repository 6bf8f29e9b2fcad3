#include "output/layout_commands.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "conversion.h"
#include "output/output_test_fixture.h"

namespace {

// The paragraphs of an RTF body as a word processor shows them: each
// paragraph's visible text with its alignment ('l', 'c' or 'r'), which "\pard"
// resets and "\qc" or "\qr" sets until the next "\pard". Hidden text and
// footnotes are left out; empty paragraphs too.
std::vector<std::pair<std::string, char>> paragraphs_as_shown(const std::string& body) {
  std::vector<std::pair<std::string, char>> paragraphs;
  std::string text;
  char alignment = 'l';
  std::size_t i = 0;
  while (i < body.size()) {
    const char c = body[i];
    if (c == '{' && (body.compare(i, 3, "{\\v") == 0 || body.compare(i, 10, "{\\footnote") == 0)) {
      for (int depth = 0; i < body.size(); i++) {
        if (body[i] == '{') depth++;
        if (body[i] == '}' && --depth == 0) break;
      }
      i++;
    } else if (c == '\\' && i + 1 < body.size() && std::isalpha(static_cast<unsigned char>(body[i + 1]))) {
      std::size_t end = i + 1;
      while (end < body.size() && std::isalpha(static_cast<unsigned char>(body[end]))) end++;
      const std::string word = body.substr(i + 1, end - i - 1);
      while (end < body.size() && (body[end] == '-' || std::isdigit(static_cast<unsigned char>(body[end])))) end++;
      if (end < body.size() && body[end] == ' ') end++;
      if (word == "pard") alignment = 'l';
      if (word == "qc") alignment = 'c';
      if (word == "qr") alignment = 'r';
      if (word == "line" || word == "tab") text += ' ';
      if (word == "par" && !text.empty()) {
        paragraphs.emplace_back(text, alignment);
        text.clear();
      }
      i = end;
    } else {
      if (c != '{' && c != '}' && c != '\n') text += c;
      i++;
    }
  }
  return paragraphs;
}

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
    // Starting from 9, a value no accepted row gives, shows that a rejected text leaves the
    // setting alone. "0" stores -1 like "none", because a stored 0 means "asis".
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
  // One break for each line asked for: the newline that ends the @sp line is read with its
  // argument and adds none.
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

// What a reader of the help sees: centred and right-flushed lines, markup at
// their start included, between paragraphs aligned left.
TEST(Alignment, CentredAndRightFlushedLinesAsShown) {
  ConversionResult result = convert_body(
      "A left paragraph.\n\n"
      "@center A centred line\n@center @code{code} at its start\n\n"
      "@flushright\nRight one\n@i{Italic} at its start\n@end flushright\n\n"
      "@center Centred after the block\n"
      "Left again.\n");
  const std::vector<std::pair<std::string, char>> expected = {
      {"A left paragraph.", 'l'}, {"A centred line", 'c'}, {"code at its start", 'c'},
      {"Right one", 'r'},         {"Italic at its start", 'r'}, {"Centred after the block", 'c'},
      {"Left again.", 'l'},
  };
  EXPECT_EQ(paragraphs_as_shown(rtf_body(result.rtf)), expected);
  EXPECT_EQ(result.err, "");
}

// A centred line that writes no text leaves the RTF as it would be without
// it; in a menu without headers, as a line that only ends the paragraph.
TEST(Center, ALineWithoutTextWritesNothing) {
  struct Row {
    const char* with_center;
    const char* without;
    std::vector<std::string> options;
  };
  const Row rows[] = {
      {"x\n\n@center\ny\n", "x\n\ny\n", {}},
      {"x\n@center @c nothing to centre\n@noindent\ny\n", "x\n\n@noindent\ny\n", {}},
      {"@center\nfirst\n", "first\n", {}},
      {"x\n\n@menu\n@center Title\n* Entry::\n@end menu\ny\n", "x\n\n@menu\n@br\n* Entry::\n@end menu\ny\n",
       {"--no-headers", "--no-validate"}},
      {"@itemize\n@item\n@center\ntext\n@end itemize\n", "@itemize\n@item\ntext\n@end itemize\n", {}},
      {"@node Top\n@top T\n@node N\n@chapter C\n@center\n", "@node Top\n@top T\n@node N\n@chapter C\n",
       {"--no-validate"}},
  };
  for (const Row& row : rows) {
    const ConversionResult with_center = convert_body(row.with_center, row.options);
    const ConversionResult without = convert_body(row.without, row.options);
    EXPECT_EQ(with_center.rtf, without.rtf) << row.with_center;
    EXPECT_EQ(with_center.err, without.err) << row.with_center;
  }
}

TEST_F(LayoutCommands, ExdentLowersTheIndentationForItsLineOnly) {
  cv.format.indent_columns = 10;
  cv.settings.fill_column = 16;
  cv.settings.paragraph_indent = -1;
  // Lowered to column 5, the 9 characters end at 14, within 16; from 10 they would end at 19.
  interpret_text(cv, "@exdent aaaa bbbb\n");
  // From column 5 the line fits; at column 10 it would have broken.
  EXPECT_EQ(written(), "\\pard{}aaaa bbbb\\par\n");
  EXPECT_EQ(cv.format.indent_columns, 10);
}

TEST_F(LayoutCommands, ExdentAtTopLevelKeepsIndentationZero) {
  // With no indentation the handler skips the subtraction, which would otherwise take the column
  // below zero.
  interpret_text(cv, "@exdent Note\n");
  EXPECT_EQ(written(), "\\pard{}Note\\par\n");
  EXPECT_EQ(cv.format.indent_columns, 0);
}

TEST(Bye, InAnIncludedFileEndsTheDocument) {
  // Both the "z" after @bye and the "c" after the @include must be absent from the body.
  ConversionResult result = convert_body("a\n@include part.scv\nc\n", {}, {{"part.scv", "b\n@bye\nz\n"}});
  // @include ends the paragraph before it.
  EXPECT_EQ(rtf_body(result.rtf), "a\\par\n\\par\n\\pard{}b\\par\n\\par\n");
}

}  // namespace
