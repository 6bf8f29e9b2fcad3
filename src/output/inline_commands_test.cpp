/*
 * Checks the inline commands in two ways: whole conversions on a fake platform, compared by RTF
 * body and messages, and direct handler calls on the fixture's converter, compared by paragraph
 * buffer and counters. The direct calls pass 0 for both positions and set the converter's state by
 * hand, so an open without its close leaves that state changed for the rest of the test.
 */
#include "output/inline_commands.h"

#include "conversion.h"
#include "output/output_test_fixture.h"

namespace {

using InlineCommands = OutputTest;

std::string body_with_env(const std::string& text, const std::string& epoch) {
  FakePlatform fake;
  fake.env["SOURCE_DATE_EPOCH"] = epoch;
  ConversionResult result = run_words({"doc.scv"}, {{"doc.scv", "@setfilename doc.rtf\n" + text}}, &fake);
  return rtf_body(result.rtf);
}

TEST(Today, SourceDateEpochIsReadAsUtc) {
  // Zero is a valid time here, not a missing value, and the day is written without a leading zero.
  EXPECT_EQ(body_with_env("@today{}\n", "0"), "1 January 1970\\par\n\\par\n");
  // 1700000000 is 14 November 2023, 22:13:20 UTC.
  EXPECT_EQ(body_with_env("@today{}\n", "1700000000"), "14 November 2023\\par\n\\par\n");
  // The first second of a leap day in a century year, which has one because 2000 divides by 400.
  EXPECT_EQ(body_with_env("@today{}\n", "951782400"), "29 February 2000\\par\n\\par\n");
}

TEST(Today, LocalClockWithoutTheVariable) {
  FakePlatform fake;
  fake.now.tm_mday = 31;
  // Months count from 0 and years from 1900, so 11 and 99 mean December 1999.
  fake.now.tm_mon = 11;
  fake.now.tm_year = 99;
  ConversionResult result = run_words({"doc.scv"}, {{"doc.scv", "@setfilename doc.rtf\n@today{}\n"}}, &fake);
  EXPECT_EQ(rtf_body(result.rtf), "31 December 1999\\par\n\\par\n");
}

// While an index is printed the fixed-width commands write no font change but
// still count, so that the reader keeps their dashes and quotes as typed.
TEST_F(InlineCommands, IndexPrintingSilencesFixedWidthAndSmallCaps) {
  cv.indices.index_printing = true;
  for (Handler handler : {code_handler, kbd_handler, samp_handler, file_handler}) {
    handler(cv, PHASE_OPEN, 0, 0);
    // The count must move although nothing is written; the buffer is compared once, at the end,
    // for all the handlers together.
    EXPECT_EQ(cv.format.in_fixed_width_font, 1);
    handler(cv, PHASE_CLOSE, 0, 0);
    EXPECT_EQ(cv.format.in_fixed_width_font, 0);
  }
  sc_handler(cv, PHASE_OPEN, 0, 0);
  EXPECT_EQ(cv.format.in_fixed_width_font, 0);
  sc_handler(cv, PHASE_CLOSE, 0, 0);
  var_handler(cv, PHASE_OPEN, 0, 0);  // italic still written
  EXPECT_EQ(buffer(), "{\\i ");
}

TEST_F(InlineCommands, FixedWidthCountsNest) {
  code_handler(cv, PHASE_OPEN, 0, 0);
  samp_handler(cv, PHASE_OPEN, 0, 0);
  EXPECT_EQ(cv.format.in_fixed_width_font, 2);
  samp_handler(cv, PHASE_CLOSE, 0, 0);
  code_handler(cv, PHASE_CLOSE, 0, 0);
  EXPECT_EQ(cv.format.in_fixed_width_font, 0);
  // Each samp quote lies outside the samp group but inside the code group, so the inner close
  // writes }' before the outer brace.
  EXPECT_EQ(buffer(), "{\\f1 '{\\f1 }'}");
  EXPECT_EQ(cv.output.out_column, 0);  // the apostrophes are control text
}

TEST_F(InlineCommands, BulletInADroppedMenuTakesNothingOut) {
  cv.settings.no_headers = true;
  cv.references.menu_depth = 1;
  // This '*' belongs to the text before the bullet. With the menu dropped, put_char stores
  // nothing, so removing a last '*' unchecked would eat it.
  emit_raw(cv, "x*");
  bullet_handler(cv, PHASE_OPEN, 0, 0);
  // The second call starts from a different last_char, so neither the buffer's end nor last_char
  // may be taken as a sign that a '*' was put.
  cv.output.last_char = 'q';
  bullet_handler(cv, PHASE_OPEN, 0, 0);
  EXPECT_EQ(buffer(), "x*{\\f2\\'B7}{\\f2\\'B7}");
  EXPECT_EQ(cv.output.last_char, 'q');
}

TEST_F(InlineCommands, BulletIsFilledLikeOneCharacter) {
  cv.settings.fill_column = 5;
  cv.settings.paragraph_indent = -1;
  put_string(cv, "abc ");
  bullet_handler(cv, PHASE_OPEN, 0, 0);
  // 'd' would reach column 6, past 5, so the line breaks at the blank before the glyph and the
  // bullet moves down with the word.
  put_string(cv, "de");
  bullet_handler(cv, PHASE_CLOSE, 0, 0);
  // The '*' went to column 5 and "de" broke the line after the blank.
  EXPECT_EQ(buffer(), "\\pard{}abc \n{\\f2\\'B7}de");
}

TEST_F(InlineCommands, BulletRemovedAfterABreakThatShrankTheBuffer) {
  cv.settings.fill_column = 6;
  cv.settings.paragraph_indent = -1;
  // These blanks fill the line to column 6. The break cuts 13 bytes to 12 and the '*' brings them
  // back to 13, so the buffer's length alone does not show that a character was added.
  put_string(cv, "abc   ");
  bullet_handler(cv, PHASE_OPEN, 0, 0);
  // The '*' broke the line and the blank run became one blank and a newline.
  EXPECT_EQ(buffer(), "\\pard{}abc \n{\\f2\\'B7}");
  // Only the '*' counts on the new line; the glyph's control text adds no columns.
  EXPECT_EQ(cv.output.out_column, 1);
  EXPECT_EQ(cv.output.last_char, '*');
}

TEST(ObsoleteCommands, EachWarnsAndLeavesItsLine) {
  for (const char* name : {"foliotop", "foliochapter", "foliosection", "foliosubsection",
                           "foliosubsubsection", "foliounnumbered", "foliounnumberedsec",
                           "foliounnumberedsubsec", "foliounnumberedsubsubsec", "folioappendix",
                           "folioappendixsec", "folioappendixsubsec", "folioappendixsubsubsec"}) {
    ConversionResult result = convert_body(std::string("@") + name + " rest\n");
    // The whole error text is compared, so a second message would fail the test too.
    EXPECT_EQ(result.err, std::string("doc.scv:2: Warning: The command `@") + name + "' is obsolete.\n");
    EXPECT_EQ(rtf_body(result.rtf), "rest\\par\n\\par\n") << name;
    EXPECT_EQ(result.status, 0);
  }
}

}  // namespace
