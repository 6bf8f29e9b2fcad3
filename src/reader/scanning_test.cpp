/*
 * Checks each scanning operation by what it leaves behind: the position, the line count, the text
 * handed out and any message. A Scan holds a converter over a short in-memory text, and the
 * platform under it collects the messages in err. Operations move the converter's own position, so
 * successive calls on one Scan carry on from each other, and a case that needs a clean start
 * builds another Scan.
 */
#include "reader/scanning.h"

#include <gtest/gtest.h>

#include <string>

#include "converter.h"
#include "fake_platform.h"

namespace {

// A converter reading one text, as a handler sees it: line 1 at position 0.
struct Scan {
  // Declared before cv, because members are built in declaration order and cv's initializer uses
  // it.
  FakePlatform fake;
  Converter cv{fake};
  // The line is 1 whatever pos is, so a test that starts beyond a newline and depends on the count
  // must set the line itself.
  explicit Scan(std::string text, long pos = 0) {
    set_generated_source(cv, std::move(text));
    cv.input.file_name = "doc.scv";
    cv.input.line = 1;
    cv.input.pos = pos;
  }
  long pos() const { return cv.input.pos; }
  int line() const { return cv.input.line; }
};

TEST(FindForward, FindsOnlyWholeOccurrencesAndMovesNothing) {
  Scan s("abcab");
  EXPECT_EQ(find_forward(s.cv, "b", 0), 1);
  EXPECT_EQ(find_forward(s.cv, "b", 1), 1);
  EXPECT_EQ(find_forward(s.cv, "b", 2), 4);
  // The last "ab" starts at 3; from 4 only "b" is left, which is no whole occurrence.
  EXPECT_EQ(find_forward(s.cv, "ab", 4), -1);
  EXPECT_EQ(find_forward(s.cv, std::string_view("b\0", 2), 4), -1);  // the zero past the end is not text
  EXPECT_EQ(find_forward(s.cv, "zz", 0), -1);
  EXPECT_EQ(s.pos(), 0);
}

TEST(SkipPast, CountsTheNewlinesItPassesIncludingThoseOfTheString) {
  Scan s("one\ntwo\nthree");
  skip_past(s.cv, "two\n");
  EXPECT_EQ(s.pos(), 8);
  EXPECT_EQ(s.line(), 3);
  EXPECT_EQ(s.fake.err, "");
}

TEST(SkipPast, AbsentStringGoesToTheEndAndComplainsUnlessItIsANewline) {
  Scan s("a\nb\nc");
  skip_past(s.cv, "zz");
  EXPECT_EQ(s.pos(), 5);
  EXPECT_EQ(s.line(), 3);
  EXPECT_EQ(s.fake.err, "doc.scv:3: Expected `zz'.\n");

  Scan t("a\nb");
  t.cv.input.pos = 2;
  skip_past(t.cv, "\n");
  EXPECT_EQ(t.pos(), 3);
  EXPECT_EQ(t.fake.err, "");
}

TEST(ReadUpTo, LeavesThePositionOnTheOccurrencesLastCharacter) {
  struct Case {
    const char* text;
    const char* until;
    const char* out;
    long result;
    long pos;
    int line;
  };
  // Result and position differ only for a longer string: "d:" starts at 4, which is returned, and
  // its last character is at 5, where the position rests.
  const Case cases[] = {
      {"ab\ncd:ef", ":", "ab\ncd", 5, 5, 2},
      {"ab\ncd:ef", "d:", "ab\nc", 4, 5, 2},
      {"ab\ncd", "\n", "ab", 2, 2, 1},     // on the newline, not yet counted
      {"ab\ncd", "zz", "ab\ncd", 5, 5, 2},  // absent: the rest, position at the end
      {"", "x", "", 0, 0, 1},
  };
  for (const Case& c : cases) {
    Scan s(c.text);
    std::string out;
    EXPECT_EQ(read_up_to(s.cv, c.until, out), c.result) << c.text << " / " << c.until;
    EXPECT_EQ(out, c.out) << c.text << " / " << c.until;
    EXPECT_EQ(s.pos(), c.pos) << c.text << " / " << c.until;
    EXPECT_EQ(s.line(), c.line) << c.text << " / " << c.until;
  }
}

TEST(ReadUpToInLine, LooksNoFurtherThanTheCurrentLine) {
  Scan s("ab:c\nd:e");
  std::string out;
  EXPECT_EQ(read_up_to_in_line(s.cv, ":", out), 2);
  EXPECT_EQ(out, "ab");
  EXPECT_EQ(s.pos(), 2);

  // The colon at 5 lies beyond the newline at 3, so the newline's position is returned as if the
  // text ended there.
  Scan t("abc\nd:e");
  EXPECT_EQ(read_up_to_in_line(t.cv, ":", out), 3);
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(t.pos(), 3);  // on the newline
  EXPECT_EQ(t.line(), 1);
  EXPECT_EQ(t.cv.input.len, 7);  // the real end is back

  // A longer string, found on the line or only beyond it; a read at the end.
  Scan u("ab::c\nx::");
  EXPECT_EQ(read_up_to_in_line(u.cv, "::", out), 2);
  EXPECT_EQ(out, "ab");
  EXPECT_EQ(u.pos(), 3);
  // The line holds a single colon, and the newline at 2 keeps it from pairing with those after it.
  Scan v("a:\n::");
  EXPECT_EQ(read_up_to_in_line(v.cv, "::", out), 2);
  EXPECT_EQ(out, "a:");
  EXPECT_EQ(v.line(), 1);
  Scan w("abc", 3);
  EXPECT_EQ(read_up_to_in_line(w.cv, ":", out), 3);
  EXPECT_EQ(out, "");
  EXPECT_EQ(w.pos(), 3);
}

TEST(ReadLineArgument, TrimsAndConsumesTheNewline) {
  Scan s("  arg  one \t\nnext");
  std::string out;
  read_line_argument(s.cv, out);
  // Only the ends are trimmed: the two blanks inside the argument stay.
  EXPECT_EQ(out, "arg  one");
  EXPECT_EQ(s.pos(), 13);
  EXPECT_EQ(s.line(), 2);

  Scan t("  last  ");
  read_line_argument(t.cv, out);
  EXPECT_EQ(out, "last");
  EXPECT_EQ(t.pos(), 8);
  EXPECT_EQ(t.line(), 1);
}

TEST(ReadBalancedUpTo, StopsAtDepthZeroOrAnUnbalancedCloseBrace) {
  struct Case {
    const char* text;
    const char* out;
    long pos;
    int line;
  };
  // In the first row the comma at 3 is inside braces, so the one at 7 stops the read. In the
  // second the brace at 5 closes nothing and ends the text before any comma.
  const Case cases[] = {
      {"a{b,c}d, e", "a{b,c}d", 7, 1},
      {"a{b}c} rest", "a{b}c", 5, 1},
      {"a\nb{\n,}\n}x", "a\nb{\n,}\n", 8, 4},
      {"no end", "no end", 6, 1},
  };
  for (const Case& c : cases) {
    Scan s(c.text);
    std::string out;
    read_balanced_up_to(s.cv, ",", out);
    EXPECT_EQ(out, c.out) << c.text;
    EXPECT_EQ(s.pos(), c.pos) << c.text;
    EXPECT_EQ(s.line(), c.line) << c.text;
  }

  // A longer stop counts only whole and at depth zero.
  Scan s("a{::}b:c\n::d");
  std::string out;
  read_balanced_up_to(s.cv, "::", out);
  EXPECT_EQ(out, "a{::}b:c\n");
  // The position is the first character of the stop, whereas read_up_to would rest on its last, at
  // 10.
  EXPECT_EQ(s.pos(), 9);
  EXPECT_EQ(s.line(), 2);
}

TEST(StepBack, UncountsANewlineAndStopsAtTheStart) {
  Scan s("a\nb", 2);
  s.cv.input.line = 2;
  step_back(s.cv);
  EXPECT_EQ(s.pos(), 1);
  EXPECT_EQ(s.line(), 1);
  // The first of these calls reaches 0 and the second finds nothing to step over.
  step_back(s.cv);
  step_back(s.cv);
  EXPECT_EQ(s.pos(), 0);
  EXPECT_EQ(s.line(), 1);
}

TEST(Blanks, TrimAndCollapseTreatSpacesTabsAndNewlinesAlike) {
  std::string text = " \t\na \t b\n\t ";
  trim_blanks(text);
  EXPECT_EQ(text, "a \t b");
  text = " \n\t ";
  trim_blanks(text);
  EXPECT_EQ(text, "");
  text = "  a \t\n b  c\n";
  collapse_blanks(text);
  EXPECT_EQ(text, "a b c");

  // The quick test says "nothing to collapse" exactly when collapsing changes nothing.
  const struct {
    const char* text;
    const char* collapsed;
  } rows[] = {{"", ""},       {"a", "a"},     {"a b c", "a b c"}, {" a", "a"},   {"a ", "a"},
              {"a  b", "a b"}, {"a\tb", "a b"}, {"a\nb", "a b"},    {"\t", ""},   {"a b  ", "a b"}};
  for (const auto& row : rows) {
    text = row.text;
    collapse_blanks(text);
    EXPECT_EQ(text, row.collapsed) << row.text;
    // A lone tab or newline counts as uncollapsed, since collapsing turns "a\tb" into "a b".
    EXPECT_EQ(blanks_collapsed(row.text), std::string(row.text) == row.collapsed) << row.text;
  }
}

}  // namespace
