/*
 * Pins down the exact RTF bytes and converter state that opening, ending and restarting a
 * paragraph produce. The tests set fields of cv.format and cv.output directly, make the calls,
 * then compare two stages of output: buffer() is the paragraph still being built, written() is
 * what ended paragraphs have passed on, and it accumulates over a test. Opening puts control words
 * in the buffer; ending trims the buffer's tail, adds the paragraph marks and moves it on. State
 * that outlives a paragraph, such as the emitted font and the suppress flags, is checked beside
 * the text.
 */
#include "output/paragraph_format.h"

#include <iterator>
#include <string>

#include "output/output_test_fixture.h"

namespace {

using ParagraphFormatting = OutputTest;

TEST_F(ParagraphFormatting, FirstParagraphOfARunHasNoControlWords) {
  cv.format.suppress_paragraph_format = 1;
  cv.output.out_column = 0;
  put_char(cv, 'a');
  EXPECT_EQ(buffer(), "a");
  EXPECT_EQ(cv.output.out_column, 1);  // no indentation either
  // The first mark ends the text and the second is the empty paragraph that blank_lines, 1 by
  // default, asks for. Ending also clears the suppression, so it covers just this paragraph.
  end_paragraph(cv);
  EXPECT_EQ(written(), "a\\par\n\\par\n");
  EXPECT_EQ(cv.format.suppress_paragraph_format, 0);
}

// The order is keep, first indent, left indent, tab stops, font, then an empty group that
// separates the last control word from the text.
TEST_F(ParagraphFormatting, ControlWordsInTheirOrder) {
  cv.output.fill_mode = 0;
  cv.format.in_fixed_width_font = 1;
  cv.format.first_indent_twips = -720;
  cv.format.left_indent_twips = 1440;
  cv.format.tab_stops[0] = 100;
  cv.format.tab_stops[1] = 200;
  cv.format.tab_stop_count = 2;
  cv.format.current_font = 2;
  open_paragraph(cv);
  EXPECT_EQ(buffer(), "\\pard\\keep\\fi-720\\li1440\\tx100\\tx200\\f2{}");
  EXPECT_EQ(cv.format.emitted_font, 2);
  // The font is written only when it changes; \keep needs both conditions.
  cv.output.fill_mode = 1;
  // Opening while a paragraph is open ends that one first, so the earlier opening turns up in
  // written() with its marks. Font 2 is already emitted and is not repeated.
  open_paragraph(cv);
  EXPECT_EQ(written(), "\\pard\\keep\\fi-720\\li1440\\tx100\\tx200\\f2{}\\par\n\\par\n");
  EXPECT_EQ(buffer(), "\\pard\\fi-720\\li1440\\tx100\\tx200{}");
}

// Openings are made once and kept for the formats that come back: whatever
// the order the formats come in, each paragraph opens as its own format says.
TEST_F(ParagraphFormatting, OpeningsFollowTheFormatsThatComeBack) {
  struct Row {
    int first_indent, left_indent, tab_count, tab0, tab1;
    const char* opening;
  };
  // Neighbouring rows share some values and differ in others, so a remembered control word with a
  // stale number would show. An indent of zero writes no word, and a stop beyond tab_count is
  // ignored: the row with one stop and tab1 200 gives only \tx100.
  const Row rows[] = {
      {0, 0, 0, 0, 0, "\\pard{}"},
      {-720, 720, 1, 720, 0, "\\pard\\fi-720\\li720\\tx720{}"},
      {0, 1440, 0, 0, 0, "\\pard\\li1440{}"},
      {0, 0, 2, 100, 200, "\\pard\\tx100\\tx200{}"},
      {0, 0, 1, 100, 200, "\\pard\\tx100{}"},
      {0, 0, 2, 100, 300, "\\pard\\tx100\\tx300{}"},
      {-2880, 2880, 1, 2880, 0, "\\pard\\fi-2880\\li2880\\tx2880{}"},
  };
  const std::size_t count = std::size(rows);
  for (std::size_t step = 0; step < 4 * count; step++) {
    // Forwards, then backwards, then every third row.
    const std::size_t pass = step / count, at = step % count;
    // With seven rows the third pass visits 0, 3, 6, 2, 5, 1, 4. It reaches every row only while
    // the row count is no multiple of 3. The fourth pass runs forwards again.
    const Row& row = rows[pass == 1 ? count - 1 - at : pass == 2 ? (3 * at) % count : at];
    cv.format.first_indent_twips = row.first_indent;
    cv.format.left_indent_twips = row.left_indent;
    cv.format.tab_stop_count = row.tab_count;
    cv.format.tab_stops[0] = row.tab0;
    cv.format.tab_stops[1] = row.tab1;
    const bool font_changes = step % 5 == 0;
    // Flips between fonts 0 and 1, so a font word is due at this step; at the steps between, the
    // font is unchanged and none may appear.
    if (font_changes) cv.format.current_font = 1 - cv.format.emitted_font;
    reset_paragraph(cv);
    open_paragraph(cv);
    std::string expected = row.opening;
    // The font word goes before the closing two bytes "{}": "\pard{}" becomes "\pard\f1{}".
    if (font_changes) expected.insert(expected.size() - 2, "\\f" + std::to_string(cv.format.current_font));
    EXPECT_EQ(buffer(), expected) << step;
  }
}

TEST_F(ParagraphFormatting, MenuAndListItemOpenings) {
  cv.format.left_indent_twips = 2880;
  cv.format.first_indent_twips = -2880;
  cv.format.tab_stops[0] = 2880;
  cv.format.tab_stop_count = 1;
  open_paragraph(cv);
  EXPECT_EQ(buffer(), "\\pard\\fi-2880\\li2880\\tx2880{}");
  // tab_stop_count stays 1 across the reset, so only the numbers differ between the two openings.
  reset_paragraph(cv);
  cv.format.left_indent_twips = 720;
  cv.format.first_indent_twips = -720;
  cv.format.tab_stops[0] = 720;
  open_paragraph(cv);
  EXPECT_EQ(buffer(), "\\pard\\fi-720\\li720\\tx720{}");
}

TEST_F(ParagraphFormatting, FirstLineTargetColumn) {
  struct Row {
    int indent_columns, paragraph_indent, suppress_indent;
    long column_before, column, suppress_after;
  };
  // The target is indent_columns, plus paragraph_indent when that is positive and suppress_indent
  // is 0: 5 + 3 = 8. A positive suppress_indent stays as it is, while a negative one counts up by
  // one per paragraph, -2 to -1.
  const Row rows[] = {
      {5, 3, 0, 0, 8, 0},   {5, -1, 0, 0, 5, 0}, {5, 3, 1, 0, 5, 1},
      {5, 3, -1, 0, 5, 0},  {5, 3, -2, 0, 5, -1}, {0, 0, 0, 0, 0, 0},
      {5, 3, 0, 12, 12, 0},  // a column already past the target stays
  };
  for (const Row& row : rows) {
    reset_paragraph(cv);
    cv.format.indent_columns = row.indent_columns;
    cv.settings.paragraph_indent = row.paragraph_indent;
    cv.format.suppress_indent = row.suppress_indent;
    cv.output.out_column = row.column_before;
    open_paragraph(cv);
    EXPECT_EQ(cv.output.out_column, row.column) << row.indent_columns << " " << row.suppress_indent;
    EXPECT_EQ(cv.format.suppress_indent, row.suppress_after);
  }
}

TEST_F(ParagraphFormatting, NoindentLastsOneParagraph) {
  cv.format.suppress_indent = -1;
  put_string(cv, "a\n\nb");
  // The first paragraph uses up the -1, so the second is indented again: three columns of
  // indentation and then the "b".
  EXPECT_EQ(cv.output.out_column, 3 + 1);
  EXPECT_EQ(written(), "\\pard{}a\\par\n\\par\n");
}

// While item text is pending, the opening that the item already has serves for its text: the call
// only updates the flags and writes no control words.
TEST_F(ParagraphFormatting, ItemOpeningIsKept) {
  cv.output.item_text_pending = 1;
  cv.format.paragraph_restarted = 1;
  open_paragraph(cv);
  EXPECT_EQ(cv.output.item_text_pending, 0);
  EXPECT_EQ(cv.format.paragraph_open, 1);
  EXPECT_EQ(cv.format.paragraph_restarted, 0);
  EXPECT_EQ(buffer(), "");
}

TEST_F(ParagraphFormatting, PendingStartsMovePastControlWords) {
  emit_raw(cv, "xy");
  cv.reader.brace_frames.push(dummy_handler, 1, 1);  // inside earlier text: stays
  cv.reader.brace_frames.push(dummy_handler, 2, 1);  // at the end: moves
  cv.reader.brace_frames.push(dummy_handler, 2, 1);
  open_paragraph(cv);
  EXPECT_EQ(buffer(), "xy\\pard{}");
  // The opening "\pard{}" is seven bytes, so a start at the end of "xy" moves from 2 to 9, where
  // the paragraph's text will begin. Both frames at that position must move, not just the top one.
  EXPECT_EQ(cv.reader.brace_frames.top().start, 9);
  cv.reader.brace_frames.pop();
  EXPECT_EQ(cv.reader.brace_frames.top().start, 9);
  cv.reader.brace_frames.pop();
  EXPECT_EQ(cv.reader.brace_frames.top().start, 1);
  cv.reader.brace_frames.clear();
}

TEST_F(ParagraphFormatting, UnfilledFixedWidthBlockEndedByItsEnvironment) {
  cv.output.fill_mode = 0;
  cv.format.in_fixed_width_font = 1;
  cv.format.current_font = 1;
  put_string(cv, "a\nb\n");
  // The environment's end restores the outer format and restarts the paragraph.
  cv.output.fill_mode = 1;
  cv.format.in_fixed_width_font = 0;
  cv.format.current_font = 0;
  // The line break after "b" gives way to the paragraph mark, and a restart adds no empty
  // paragraph. The new opening carries \f0 because font 1 was the last one emitted.
  restart_paragraph(cv);
  EXPECT_EQ(written(), "\\pard\\keep\\f1{}a\\line\nb\\par\n");
  EXPECT_EQ(buffer(), "\\pard\\f0{}");
  EXPECT_EQ(cv.format.restarted_empty, 1);
  EXPECT_EQ(cv.format.paragraph_restarted, 1);
}

// Trimming runs back over spaces and newlines and stops at the tab, so "a\t \n \n" leaves "a\t".
TEST_F(ParagraphFormatting, EndRemovesTrailingBlanksButKeepsTabs) {
  emit_raw(cv, "x");
  cv.format.paragraph_open = 1;
  emit_raw(cv, "a\t \n \n");
  end_paragraph(cv);
  EXPECT_EQ(written(), "xa\t\\par\n\\par\n");
  EXPECT_EQ(cv.output.out_column, 0);
  EXPECT_EQ(cv.output.last_char, '\n');
  EXPECT_EQ(cv.output.after_newline, 1);
}

TEST_F(ParagraphFormatting, LineRemovedOnlyAtTheEndAndPastFourBytes) {
  cv.format.paragraph_open = 1;
  emit_raw(cv, "\\line");  // five bytes: removed
  end_paragraph(cv);
  cv.format.paragraph_open = 1;
  // The blank and newline go first, which brings "\line" to the end, where it is removed too. The
  // "ine" left over is shorter than the word and stays.
  emit_raw(cv, "ine\\line \n");
  end_paragraph(cv);
  cv.format.paragraph_open = 1;
  emit_raw(cv, "\\line\\tab");
  end_paragraph(cv);
  EXPECT_EQ(written(), "\\par\n\\par\nine\\par\n\\par\n\\line\\tab\\par\n\\par\n");
}

TEST_F(ParagraphFormatting, EmptyParagraphsFollowTheMark) {
  cv.format.paragraph_open = 1;
  emit_raw(cv, "a");
  // The count holds for this call alone: one mark and three empty paragraphs, after which
  // blank_lines is back at 1.
  end_paragraph_spaced(cv, 3);
  EXPECT_EQ(cv.format.blank_lines, 1);
  cv.format.paragraph_open = 1;
  emit_raw(cv, "b");
  end_paragraph_tight(cv);
  cv.format.paragraph_open = 1;
  cv.format.restarted_empty = 1;
  emit_raw(cv, "c");
  end_paragraph(cv);  // the restarted paragraph owes one empty paragraph fewer
  EXPECT_EQ(written(), "a\\par\n\\par\n\\par\n\\par\nb\\par\nc\\par\n");
}

// While the topic's title is pending, ending a paragraph still trims the blank but writes a bare
// newline without \par, so what follows stays in the same RTF paragraph.
TEST_F(ParagraphFormatting, TitlePendingKeepsTextInTheHeaderParagraph) {
  cv.topic.topic_title_pending = 1;
  cv.format.paragraph_open = 1;
  emit_raw(cv, "t ");
  end_paragraph(cv);
  EXPECT_EQ(written(), "t\n");
}

TEST_F(ParagraphFormatting, EndingAClosedParagraphWritesNothing) {
  emit_raw(cv, "header ");
  cv.format.paragraph_restarted = 1;
  cv.format.suppress_paragraph_format = 1;
  end_paragraph(cv);
  EXPECT_EQ(buffer(), "header ");
  EXPECT_EQ(written(), "");
  EXPECT_EQ(cv.format.paragraph_restarted, 0);
  // No paragraph was ended, so the suppression is still owed to the next one that opens.
  EXPECT_EQ(cv.format.suppress_paragraph_format, 1);
  EXPECT_EQ(cv.output.after_newline, 1);
}

// Ending does nothing until the item has its text; otherwise the item's label and text would fall
// into separate paragraphs.
TEST_F(ParagraphFormatting, PendingItemIsNotEnded) {
  cv.format.paragraph_open = 1;
  cv.output.item_text_pending = 1;
  emit_raw(cv, "\\tab ");
  end_paragraph(cv);
  EXPECT_EQ(buffer(), "\\tab ");
  EXPECT_EQ(cv.format.paragraph_open, 1);
}

TEST_F(ParagraphFormatting, SecondRestartOnlyTrims) {
  cv.format.indent_columns = 5;
  put_string(cv, "text");
  restart_paragraph(cv);
  const std::string first = written();
  EXPECT_EQ(first, "\\pard{}text\\par\n");
  emit_raw(cv, "   \t ");
  // The trim length comes from the column, not from looking at the bytes: 8 - 5 = 3 bytes are cut
  // from the five just added, leaving two blanks. At column 5 the difference is 0 and nothing is
  // cut.
  cv.output.out_column = 8;  // three blanks past the indentation
  restart_paragraph(cv);
  EXPECT_EQ(written(), first);
  EXPECT_EQ(buffer(), "\\pard{}  ");
  cv.output.out_column = 5;
  restart_paragraph(cv);
  EXPECT_EQ(buffer(), "\\pard{}  ");
  EXPECT_EQ(cv.format.paragraph_restarted, 1);
}

// Inside @flushright the paragraph's format aligns it right: nothing is
// padded, and no blank line follows it.
TEST_F(ParagraphFormatting, RightFlushedParagraphsAreAlignedByTheirFormat) {
  // Both texts fit the ten columns, the second exactly. The trailing blank and tab of the first
  // survive, unlike at the end of an ordinary paragraph.
  cv.settings.fill_column = 10;
  cv.format.flush_right_depth = 1;
  cv.format.left_indent_twips = 720;
  put_string(cv, "abc \t");
  end_paragraph(cv);
  EXPECT_EQ(written(), "\\pard\\qr\\li720{}abc \t\\par\n");
  // Where the control words are suppressed the alignment stands alone.
  cv.format.suppress_paragraph_format = 1;
  put_string(cv, "0123456789");
  end_paragraph(cv);
  EXPECT_EQ(written(), "\\pard\\qr\\li720{}abc \t\\par\n\\qr{}0123456789\\par\n");
  // Out of it, the next paragraph's "\pard" ends the alignment.
  cv.format.flush_right_depth = 0;
  put_string(cv, "x");
  EXPECT_EQ(buffer(), "\\pard\\li720{}x");
}

TEST_F(ParagraphFormatting, MarkLineStart) {
  // Both fields start out opposite to the expected values, so the checks fail unless the call sets
  // each of them.
  cv.output.last_char = 'a';
  cv.output.after_newline = 0;
  mark_line_start(cv);
  EXPECT_EQ(cv.output.last_char, '\n');
  EXPECT_EQ(cv.output.after_newline, 1);
}

}  // namespace
