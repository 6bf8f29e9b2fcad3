/*
 * Drives a converter by hand through the calls that add text and checks the exact RTF held or
 * written, together with the column and line state left behind. Text put through put_char,
 * put_string and put_format opens paragraphs, is escaped and moves the column, while the emit
 * calls append to the same buffer without doing so. Held text is read with buffer(); it moves to
 * written() when an ended paragraph or an explicit call flushes it. Many tests set fields of cv
 * directly before the call under test, so what they expect depends on that state and on the order
 * of the calls.
 */
#include "output/paragraph_buffer.h"

#include "output/output_test_fixture.h"
#include "output/topic_framing.h"

namespace {

using ParagraphBuffer = OutputTest;

// A tab reaches to the next multiple of 8 but not past the fill column: at column 5 it takes 3, or
// 1 when the fill column is 6. A newline takes what is left of the line. Both go negative once the
// column is past the fill column, as 6 - 7 = -1 and 10 - 12 = -2 show.
TEST_F(ParagraphBuffer, CharWidthByKindAndColumn) {
  struct Row {
    int c;
    long column;
    int fill;
    long width;
  };
  const Row rows[] = {
      {'\t', 0, 100, 8},    {'\t', 5, 100, 3},   {'\t', 8, 100, 8},  {'\t', 5, 6, 1},
      {'\t', 7, 6, -1},     {'\n', 4, 10, 6},    {'\n', 12, 10, -2}, {1, 0, 100, 2},
      {31, 0, 100, 2},      {-23, 0, 100, 2},    {-128, 0, 100, 2},  {' ', 0, 100, 1},
      {127, 0, 100, 1},     {NON_BREAKING_SPACE, 0, 100, 1},          {MARKED_PERIOD, 0, 100, 1},
      {MARKED_QUESTION, 0, 100, 1},               {MARKED_EXCLAMATION, 0, 100, 1},
  };
  for (const Row& row : rows) {
    fill_column(row.fill);
    cv.output.out_column = row.column;
    EXPECT_EQ(char_width(cv, row.c), row.width) << "c=" << row.c << " column=" << row.column;
  }
}

TEST_F(ParagraphBuffer, EscapesTextCharacters) {
  // The literal is split before the a because a hex escape takes in every hex digit that follows
  // it. The bytes E9 80 begin a three-byte UTF-8 character that 01 cuts short, so they stay two
  // separate escapes.
  put_string(cv, "{}\\\xE9\x80\x01\x7F" "a");
  put_char(cv, NON_BREAKING_SPACE);
  put_char(cv, MARKED_PERIOD);
  // The marked period, 128 + 46 = 0xAE, is held as a raw byte until the flush, whereas the
  // non-breaking space becomes an escape at once.
  EXPECT_EQ(buffer(), "\\pard{}\\'7B\\'7D\\'5C\\'E9\\'80\x01\x7F" "a\\'A0\xAE");
  EXPECT_EQ(cv.output.last_char, MARKED_PERIOD);
  // The first 3 is the indent at which the paragraph opens, the second the two braces and the
  // backslash at one column each. Escape length does not count: \'7B is four bytes but one column.
  EXPECT_EQ(cv.output.out_column, 3 + 3 + 2 + 2 + 2 + 1 + 1 + 1 + 1);
}

TEST_F(ParagraphBuffer, EmitEscapedTouchesNothingElse) {
  cv.output.out_column = 7;
  cv.output.last_char = 'x';
  emit_escaped(cv, "a{b}\\c\xE9\xFF\x7F\n");
  emit_raw(cv, "\\b ");
  EXPECT_EQ(buffer(), "a\\'7Bb\\'7D\\'5Cc\\'E9\\'FF\x7F\n\\b ");
  EXPECT_EQ(cv.output.out_column, 7);
  EXPECT_EQ(cv.output.last_char, 'x');
  EXPECT_EQ(cv.output.after_newline, 1);
  EXPECT_EQ(cv.format.paragraph_open, 0);
}

// Text taken from the buffer itself survives the buffer's growth.
TEST_F(ParagraphBuffer, EmitsTextThatLiesInTheBuffer) {
  const std::string text = "{x}" + std::string(300, 'y');
  emit_raw(cv, text);
  // The view points into the storage being appended to, which growth may move, so the text must
  // stay readable while it is copied.
  emit_escaped(cv, cv.output.paragraph_buffer.view());
  emit_context_id(cv, cv.output.paragraph_buffer.view().substr(0, 3));
  const std::string escaped = "\\'7Bx\\'7D" + std::string(300, 'y');
  EXPECT_EQ(buffer(), text + escaped + "_x_");
}

TEST_F(ParagraphBuffer, FormattedTextOfAnyLength) {
  const std::string long_text(5000, 'x');
  put_format(cv, "<%s>", long_text.c_str());
  emit_rawf(cv, "[%s]", long_text.c_str());
  EXPECT_EQ(buffer(), "\\pard{}<" + long_text + ">[" + long_text + "]");
}

// Formats of text and "%s" are put without the formatter: whatever the
// format, what is put is what the formatted text would put.
TEST(PutFormat, PutsWhatTheFormattedTextPuts) {
  // The width in %5s and the precision in %.2s need real formatting. Formats with fewer than two
  // conversions ignore the spare arguments, as C allows.
  const char* const formats[] = {"<%s>", "%s%s", "100%% %s and %s", "%%", "%%%s%%", "", "(%s)\n", "%5s|%s", "%.2s%s"};
  for (const char* format : formats) {
    FakePlatform fake_a, fake_b;
    Converter a(fake_a), b(fake_b);
    put_format(a, format, "x{y}\\", "z  w");
    put_string(b, format_text(format, "x{y}\\", "z  w"));
    EXPECT_EQ(a.output.paragraph_buffer.view(), b.output.paragraph_buffer.view()) << format;
    EXPECT_EQ(a.output.out_column, b.output.out_column) << format;
  }
}

TEST_F(ParagraphBuffer, NewlineInFillMode) {
  // In fill mode the newline becomes a space, and the period before it earns a second one. The
  // next newline finds after_newline set and ends the paragraph, which trims both spaces.
  put_string(cv, "a.\n");
  EXPECT_EQ(buffer(), "\\pard{}a.  ");
  EXPECT_EQ(cv.output.last_char, '\n');
  EXPECT_EQ(cv.output.after_newline, 1);
  EXPECT_EQ(cv.output.out_column, 3 + 2 + 2);
  put_char(cv, '\n');  // the empty line
  EXPECT_EQ(written(), "\\pard{}a.\\par\n\\par\n");
  EXPECT_EQ(cv.format.paragraph_open, 0);
}

TEST_F(ParagraphBuffer, NewlineWithNoParagraphStillAppendsItsSpace) {
  cv.output.after_newline = 0;
  put_char(cv, '\n');
  EXPECT_EQ(buffer(), " ");
  EXPECT_EQ(cv.format.paragraph_open, 0);
}

TEST_F(ParagraphBuffer, SpacesAfterNewlineCountedUntilParagraphOpens) {
  put_string(cv, "   ");
  EXPECT_EQ(cv.output.pending_spaces, 3);
  EXPECT_EQ(buffer(), "");
  put_char(cv, 'a');
  EXPECT_EQ(cv.output.pending_spaces, 0);
  EXPECT_EQ(buffer(), "\\pard{}a");
}

TEST_F(ParagraphBuffer, UnfilledNewlines) {
  cv.output.fill_mode = 0;
  cv.format.indent_columns = 5;
  put_string(cv, "a\n");
  EXPECT_EQ(buffer(), "\\pard{}a\\line\n");
  EXPECT_EQ(cv.output.out_column, 5);
  EXPECT_EQ(cv.output.last_char, 'a');
  EXPECT_EQ(cv.output.after_newline, 0);

  // Inside a menu, or while a topic title is pending, an unfilled newline is written as \par
  // instead of \line.
  cv.references.menu_depth = 1;
  put_char(cv, '\n');
  cv.references.menu_depth = 0;
  cv.topic.topic_title_pending = 1;
  put_char(cv, '\n');
  EXPECT_EQ(buffer(), "\\pard{}a\\line\n\\par\n\\par\n");
}

TEST_F(ParagraphBuffer, UnfilledNewlineOutsideParagraphOrInHeaderGoesToColumnZero) {
  cv.output.fill_mode = 0;
  cv.format.indent_columns = 5;
  put_char(cv, '\n');
  EXPECT_EQ(cv.output.out_column, 0);
  cv.format.paragraph_open = 1;
  cv.format.suppress_paragraph_format = 1;
  put_char(cv, '\n');
  EXPECT_EQ(cv.output.out_column, 0);
}

TEST_F(ParagraphBuffer, FlushRightEndsEveryUnfilledLine) {
  fill_column(20);
  cv.output.fill_mode = 0;
  cv.format.flush_right_depth = 1;
  put_string(cv, "ab\ncd\n");
  // Each line is a right-aligned paragraph of its own, with no blank line after it.
  EXPECT_EQ(written(), "\\pard\\qr{}ab\\par\n\\pard\\qr{}cd\\par\n");
  // Ending a right-aligned paragraph flushes it, so nothing is held after the last newline.
  EXPECT_EQ(buffer(), "");
}

TEST_F(ParagraphBuffer, NonBreakingDepthTurnsBlanksAndNewlines) {
  cv.output.non_breaking_depth = 1;
  put_string(cv, "a \t\nb");
  EXPECT_EQ(buffer(), "\\pard{}a\\'A0\\'A0\\'A0b");
  EXPECT_EQ(cv.format.paragraph_open, 1);
}

// Dropped text must not open a paragraph either. open_paragraph_as_text relies on the drop leaving
// last_char alone to know that it has nothing to take back.
TEST_F(ParagraphBuffer, NoHeadersDropsMenuTextOnly) {
  cv.settings.no_headers = true;
  cv.references.menu_depth = 1;
  put_string(cv, "text\n");
  emit_raw(cv, "{\\uldb }");
  EXPECT_EQ(buffer(), "{\\uldb }");
  EXPECT_EQ(cv.format.paragraph_open, 0);
}

TEST_F(ParagraphBuffer, ItemTextContinuesTheItemParagraph) {
  cv.format.paragraph_open = 1;
  cv.format.indent_columns = 10;
  cv.format.restarted_empty = 1;
  cv.output.item_text_pending = 1;
  emit_raw(cv, "\\pard{}*\\tab ");
  cv.output.out_column = 4;
  put_char(cv, '\n');  // a newline leaves the item pending
  EXPECT_EQ(cv.output.item_text_pending, 1);
  put_char(cv, 'x');
  EXPECT_EQ(cv.output.item_text_pending, 0);
  EXPECT_EQ(cv.format.restarted_empty, 0);
  // The column is raised from 4 to the indent of 10, then x takes one. The item already wrote its
  // own \pard, so no second one appears.
  EXPECT_EQ(cv.output.out_column, 11);
  EXPECT_EQ(buffer(), "\\pard{}*\\tab x");
}

// If the flag stayed set, a later restart_paragraph would only trim blanks instead of starting a
// new paragraph.
TEST_F(ParagraphBuffer, AnyCharacterClearsParagraphRestarted) {
  cv.format.paragraph_restarted = 1;
  cv.output.fill_mode = 0;
  put_char(cv, '\n');
  EXPECT_EQ(cv.format.paragraph_restarted, 0);
}

// Line breaking, with the paragraph opened at column 0.
struct BreakCase {
  const char* name;
  int fill;
  const char* text;
  const char* expected;
  long column;
};

class LineBreaking : public OutputTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaking, BreaksAtTheLastSpace) {
  const BreakCase& example = GetParam();
  fill_column(example.fill);
  // A negative indent counts as zero when the paragraph opens.
  cv.settings.paragraph_indent = -1;
  put_string(cv, example.text);
  EXPECT_EQ(buffer(), std::string("\\pard{}") + example.expected);
  EXPECT_EQ(cv.output.out_column, example.column);
}

// A break keeps one blank, drops the rest of the run and adds a newline. With fill 5, "aa bb" is
// broken although it is five columns wide, because a blank follows it, while "cc dd" at the end
// stays whole. A lone tab is no break point, so "aaa\tbbbb" runs on to column 10.
const BreakCase kBreakCases[] = {
    {"keeps_first_blank", 6, "aaa bbb", "aaa \nbbb", 3},
    {"run_of_blanks_and_tabs_dropping_c", 8, "aaa \t bbbbb", "aaa \nbbbbb", 6},
    {"blank_reaching_end_drops_c", 5, "aaaaa  b", "aaaaa \nb", 2},
    {"tab_after_break_point_removed", 5, "aaa b \tc", "aaa \nb \nc", 1},
    {"tab_no_break_point", 6, "aaa\tbbbb", "aaa\tbbbb", 10},
    {"long_word_stays_whole", 4, "abcdefghij", "abcdefghij", 10},
    {"newline_ends_search", 4, "ab cdefgh", "ab \ncdefgh", 6},
    {"escapes_counted_per_byte", 4, "aa {b c", "aa \n\\'7Bb \nc", 1},
    {"second_break", 5, "aa bb cc dd", "aa \nbb \ncc dd", 5},
    {"fill_zero", 0, "a b c", "a \nb \nc", 1},
    {"fill_one", 1, "ab cd", "ab \ncd", 2},
    {"fill_negative", -5, "a b", "a \nb", 1},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Examples, LineBreaking, testing::ValuesIn(kBreakCases),
                         [](const testing::TestParamInfo<BreakCase>& param) { return param.param.name; });

TEST_F(ParagraphBuffer, LineBreakShiftsPendingBraceStart) {
  fill_column(6);
  cv.settings.paragraph_indent = -1;
  put_string(cv, "aaa   ");
  cv.reader.brace_frames.push(dummy_handler, paragraph_length(cv), 1);
  put_string(cv, "bbb");
  // The three blanks became one blank and the newline; the start follows the text.
  EXPECT_EQ(buffer(), "\\pard{}aaa \nbbb");
  // The start was 7 + 6 = 13, after the opening and "aaa" with its three blanks. The break makes
  // the text one byte shorter, so the first b now stands at 12.
  EXPECT_EQ(cv.reader.brace_frames.top().start, 12);
  cv.reader.brace_frames.clear();
}

TEST_F(ParagraphBuffer, TrimTrailingBlanks) {
  emit_raw(cv, "a \t \t");
  trim_trailing_blanks(cv, 2);
  EXPECT_EQ(buffer(), "a \t");
  cv.output.out_column = 9;
  // A count of -1 removes all the trailing blanks and sets the column back to 0.
  trim_trailing_blanks(cv, -1);
  EXPECT_EQ(buffer(), "a");
  EXPECT_EQ(cv.output.out_column, 0);
  emit_raw(cv, "  ");
  truncate_paragraph(cv, 0);
  // A count larger than the buffer must stop at its start.
  trim_trailing_blanks(cv, 5);
  EXPECT_EQ(buffer(), "");
}

TEST_F(ParagraphBuffer, FlushClearsTheMarksAndWritesOnce) {
  const std::string marked = "\xA0\x89\x8A\xAE\xA1\xBF\xE9\x88 .";
  emit_raw(cv, marked);
  flush_paragraph(cv);
  // Clearing the high bit turns A0 into 20 and AE into a period. E9 and 88 are not marks and pass
  // unchanged.
  EXPECT_EQ(written(), "\x20\x09\x0A.!?\xE9\x88 .");
  EXPECT_EQ(buffer(), "");
  flush_paragraph(cv);  // an empty buffer writes nothing
  EXPECT_EQ(written().size(), marked.size());
}

// Long plain stretches are skipped in steps of several bytes: a mark, a group
// or an escape is found at any offset among them.
TEST_F(ParagraphBuffer, FlushFindsMarksAndGroupsAtAnyOffset) {
  for (std::size_t offset = 0; offset < 20; offset++) {
    const std::string lead(offset, 'x');
    const std::string tail(17, 'y');
    emit_raw(cv, lead + "\xAE" + tail + "{" + lead + "\\}\\\xA1" + tail + "{");
    flush_paragraph(cv);
    EXPECT_EQ(written(), lead + "." + tail + "{" + lead + "\\}\\!" + tail + "{") << offset;
    // Only the two bare opening braces count; the escaped closing brace does not close a group.
    EXPECT_EQ(cv.output.group_depth, 2) << offset;
    fake.out.clear();
    // The depth carries over from one flush to the next, so each offset has to start again from
    // zero.
    cv.output.group_depth = 0;
  }
}

// Suspensions nest: after two of them, one resume still holds the text back. Paragraphs that end
// meanwhile gather in the buffer and leave together at the next flush.
TEST_F(ParagraphBuffer, SuspendedFlushingKeepsTheText) {
  suspend_flushing(cv);
  suspend_flushing(cv);
  put_string(cv, "one\n\n");
  resume_flushing(cv);
  put_string(cv, "two\n\n");
  EXPECT_EQ(written(), "");
  resume_flushing(cv);
  flush_paragraph(cv);
  EXPECT_EQ(written(), "\\pard{}one\\par\n\\par\n\\pard{}two\\par\n\\par\n");
}

TEST_F(ParagraphBuffer, ResetForANewFile) {
  put_string(cv, "abc");
  cv.format.indent_columns = 5;
  // The held text is discarded, not flushed, so written() stays empty.
  reset_paragraph(cv);
  EXPECT_EQ(buffer(), "");
  EXPECT_EQ(cv.output.out_column, 0);
  EXPECT_EQ(cv.format.paragraph_open, 0);
  EXPECT_EQ(cv.format.indent_columns, 0);
  EXPECT_EQ(written(), "");
}

}  // namespace
