#include "output/plain_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainText, TheTextTheRtfShows) {
  struct Row {
    std::string rtf;
    std::string text;
  };
  const Row rows[] = {
      {"First steps", "First steps"},
      // A title's first character opens its paragraph inside the footnote.
      {"\\pard{}First steps", "First steps"},
      {"\\li720\\fi-360 Indented", "Indented"},
      {"{\\f1 code} and {\\i emphasis}", "code and emphasis"},
      {"{\\scaps\\fs16 Small}", "Small"},
      // Escaped characters and 8-bit bytes are written as the bytes they stand for.
      {"a \\'7B b \\'7D c \\'5C", "a { b } c \\"},
      {"caf\\'E9 \\'e9", "caf\xE9 \xE9"},
      {"{\\f2\\'B7} item", "\xB7 item"},
      {"\\{x\\}", "{x}"},
      // A jump shows its label; the context string is hidden.
      {"See {\\uldb Other}{\\v Other_node} here", "See Other here"},
      {"a{\\v hidden\\v0  shown}b", "a shownb"},
      {"x{\\footnote note}y", "xy"},
      {"x{\\*\\destination skipped}y", "xy"},
      // One line: line ends, tabs and line breaks become spaces.
      {"two\nlines\tand\\line\nbreak", "two lines and  break"},
      {"  \\pard blanks around  \n", "blanks around"},
      // Control symbols.
      {"non\\~breaking opt\\-ional hard\\_hyphen", "non breaking optional hard-hyphen"},
      // Marks of the paragraph buffer are dropped: a sentence end, a non-breaking space.
      {"End\xAE Next\xA0word", "End. Next word"},
      {"unbalanced}} {{{open", "unbalanced open"},
      {"trailing backslash\\", "trailing backslash"},
      {"bad hex \\'zz", "bad hex 'zz"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(rtf_to_plain_text(row.rtf), row.text) << row.rtf;
}

TEST(PlainText, LongTitleInOnePass) {
  std::string rtf;
  for (int i = 0; i < 20000; i++) rtf += "{\\b x}";
  EXPECT_EQ(rtf_to_plain_text(rtf), std::string(20000, 'x'));
}

}  // namespace
