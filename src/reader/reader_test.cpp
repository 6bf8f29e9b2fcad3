/*
 * Checks the reader from two sides. Most tests convert a small document and compare the RTF body,
 * the error text or both; the rest set up a Converter on a fake platform, give it generated source
 * and call the scanning and brace functions directly. Line numbers in the expected errors of the
 * converted documents start at 2 for the first line of the given text.
 */
#include "reader/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "converter.h"
#include "fake_platform.h"

namespace {

// The reported errors are left out here, so a test that cares about them has to look at the err of
// the result itself.
std::string body_of(const std::string& text) { return rtf_body(convert_body(text).rtf); }

// A quote pair is taken from the left: of three backquotes the first two become one double quote
// and the third stands alone.
TEST(RunReader, RewritesQuotePairsAndHyphensOutsideFixedWidthText) {
  struct Case {
    const char* text;
    const char* body;
  };
  // The hyphen counter drops the second of a row and no other, so two become one, three become two
  // and four become three.
  const Case cases[] = {
      {"``word'' `one' 'two'\n", "\"word\" `one' 'two'\\par\n\\par\n"},
      {"```x''''\n", "\"`x\"\"\\par\n\\par\n"},
      {"a-b--c---d----e\n", "a-b-c--d---e\\par\n\\par\n"},
      {"--\n", "-\\par\n\\par\n"},
      {"a--@b{b}--c\n", "a-{\\i b}-c\\par\n\\par\n"},  // the counter restarts after a command
      {"@code{``a'' --b}\n", "{\\f1 ``a'' --b}\\par\n\\par\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body_of(c.text), c.body) << c.text;
}

TEST(RunReader, DropsBlanksAtLineEndsAndShrinksThemAtTheSourceEnd) {
  EXPECT_EQ(body_of("a  \t \nb\n"), "a b\\par\n\\par\n");
  // Blanks that turn out to stand before text keep their exact bytes, tab included.
  EXPECT_EQ(body_of("a \t b\n"), "a \t b\\par\n\\par\n");
  // At the end of an included file a run of blanks becomes its last blank.
  auto result = convert_body("@include inc.scv\ny\n", {}, {{"inc.scv", "x \t "}});
  // Space, tab, space shrink to the final space.
  EXPECT_EQ(rtf_body(result.rtf), "x y\\par\n\\par\n");
}

TEST(RunReader, SpaceAfterACommandIsWrittenAsItStandsUnlessBlanksFollow) {
  struct Case {
    const char* text;
    const char* body;
  };
  // In the first three cases the space itself starts a plain run: it takes the lone hyphen with it
  // in the second and ends at once before "@" in the third. In the last, a tab follows, so the
  // blanks are measured and written one by one.
  const Case cases[] = {
      {"@code{x} y\n", "{\\f1 x} y\\par\n\\par\n"},
      {"@code{x} -y\n", "{\\f1 x} -y\\par\n\\par\n"},
      {"@code{x} @code{y}\n", "{\\f1 x} {\\f1 y}\\par\n\\par\n"},
      {"@code{x} \t y\n", "{\\f1 x} \t y\\par\n\\par\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body_of(c.text), c.body) << c.text;
  // Before a line end the space is dropped like any blank.
  EXPECT_EQ(body_of("@code{x} \ny\n"), body_of("@code{x}\ny\n"));
}

// Six newlines precede the unknown command, and counting starts at 2, which gives 8. They follow
// dropped blanks, a bare "@", a comment, text inside braces, a close brace and nothing at all.
TEST(RunReader, CountsEveryNewlineItPasses) {
  // Each line ends in a different way; the unknown command on the last line
  // must be reported at line 8.
  auto result = convert_body("a   \nb@\n@c comment\n@code{x\ny}\n\n@zz\n");
  EXPECT_EQ(result.err, "doc.scv:8: Unknown folio command `zz'.\n");
}

TEST(RunReader, ByeStopsTheReading) {
  auto result = convert_body("a\n@bye\nb @zz\n");
  EXPECT_EQ(rtf_body(result.rtf), "a\\par\n\\par\n");
  // The unknown command after the end would have been reported, had it been read.
  EXPECT_EQ(result.err, "");
}

// One converter serves several scans, each with a new source. The order of the members matters: cv
// is built from fake, so fake has to be declared first.
struct Names {
  FakePlatform fake;
  Converter cv{fake};
  // The name scanned at the start of text, and where scanning stopped.
  std::pair<std::string, long> scan(const std::string& text) {
    set_generated_source(cv, text);
    // Set anew for each scan, so that a later look at the line shows what the last scan alone
    // counted.
    cv.input.line = 1;
    std::string name = scan_command_name(cv);
    return {name, cv.input.pos};
  }
};

TEST(ScanCommandName, FourteenCharactersAreNamesByThemselves) {
  Names n;
  for (char c : std::string("{}:.@*'`,!?; \n")) {
    EXPECT_TRUE(is_single_char_command(c)) << c;
    EXPECT_EQ(n.scan(std::string(1, c) + "abc"), (std::pair<std::string, long>{std::string(1, c), 1}))
        << "@" << c;
  }
  // The newline comes last in the loop, and the line was 1 before its scan.
  EXPECT_EQ(n.cv.input.line, 2);  // the newline of "@" at a line end is counted
  // The length is given because the string holds a zero byte at its end, which would otherwise be
  // lost.
  for (char c : std::string("\t=-a\"#$%&()+/<>[]^_|~\0", 22)) EXPECT_FALSE(is_single_char_command(c)) << c;
}

TEST(ScanCommandName, LongNamesStopAtBlanksBracesEqualsAndZeroBytes) {
  Names n;
  using Scan = std::pair<std::string, long>;
  EXPECT_EQ(n.scan("code{x}"), (Scan{"code", 4}));
  EXPECT_EQ(n.scan("code}x"), (Scan{"code", 4}));
  EXPECT_EQ(n.scan("c x"), (Scan{"c", 1}));
  EXPECT_EQ(n.scan("c\tx"), (Scan{"c", 1}));
  EXPECT_EQ(n.scan("c\nx"), (Scan{"c", 1}));
  EXPECT_EQ(n.scan("c=x"), (Scan{"c", 1}));
  EXPECT_EQ(n.scan(std::string("c\0x", 3)), (Scan{"c", 1}));
  // Comma, period and colon are commands at the start of a name but do not end one that has begun.
  EXPECT_EQ(n.scan("c,d.e:f"), (Scan{"c,d.e:f", 7}));
  EXPECT_EQ(n.scan("bullet"), (Scan{"bullet", 6}));  // stops at the end of the text
  // An equals sign ends a name without being one, so the name is empty and the position stays.
  EXPECT_EQ(n.scan("=x"), (Scan{"", 0}));
  EXPECT_EQ(n.scan("\tx"), (Scan{"", 0}));
  EXPECT_EQ(n.scan(""), (Scan{"", 0}));
  EXPECT_EQ(n.cv.input.line, 1);
}

// The name of an unknown command is passed and what follows is ordinary input. After "@Code" the
// brace is therefore a stray one, and its close brace is reported too, by the handler pushed for
// it.
TEST(Dispatch, UnknownNamesAreReportedAndTheRestIsText) {
  auto result = convert_body("@c, x\n@Code{y}\n@;\n");
  EXPECT_EQ(result.err,
            "doc.scv:2: Unknown folio command `c,'.\n"
            "doc.scv:3: Unknown folio command `Code'.\n"
            "doc.scv:3: Misplaced `{'.\n"
            "doc.scv:3: Misplaced `}'.\n"
            "doc.scv:4: Unknown folio command `;'.\n");
  EXPECT_EQ(rtf_body(result.rtf), "x y\\par\n\\par\n");
}

// The frame is pushed even after the error, so the later close brace finds its command and is not
// reported as unmatched.
TEST(Braces, BracedCommandWithoutItsBraceStillTakesTheTextToTheNextCloseBrace) {
  auto result = convert_body("@code x} y\n");
  EXPECT_EQ(result.err, "doc.scv:2: @code expected `{..}'.\n");
  EXPECT_EQ(rtf_body(result.rtf), "{\\f1 x} y\\par\n\\par\n");
}

// The frame of the stray open brace outlives the paragraph break, so the first close brace pops
// it. The second finds the stack at its floor and gets the other message.
TEST(Braces, StrayGroupsAndUnmatchedCloseBraces) {
  auto result = convert_body("a {b\n\n} c}d\n");
  EXPECT_EQ(result.err,
            "doc.scv:2: Misplaced `{'.\n"
            "doc.scv:4: Misplaced `}'.\n"
            "doc.scv:4: Unmatched close brace.\n");
  EXPECT_EQ(rtf_body(result.rtf), "a b\\par\n\\par\n\\pard{}cd\\par\n\\par\n");
}

// At the end of the input run_reader returns without looking at the frames still open.
TEST(Braces, BraceOpenAtTheEndOfTheMainFileIsNotReported) {
  auto result = convert_body("@code{abc\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// The close handler gets the argument's output as [start, end) of the buffer.
std::vector<std::string> arguments_seen;
// A handler receives nothing but the converter, the phase and the range, so the results go to a
// global that each test clears first. The text is copied at once, as the buffer may change later.
void recording_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end) {
  if (phase == PHASE_CLOSE) {
    arguments_seen.push_back(cv.output.paragraph_buffer.substr(
        static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  }
}

TEST(Braces, CloseHandlerSeesExactlyWhatItsArgumentProduced) {
  FakePlatform fake;
  Converter cv(fake);
  reset_paragraph(cv);
  set_generated_source(cv, "outer {x@b{y}z}");
  cv.input.file_name = "doc.scv";
  arguments_seen.clear();
  // "outer " fills positions 0 to 5 and is skipped, so it does not reach the buffer.
  cv.input.pos = 6;  // on the brace
  expect_open_brace(cv, recording_handler);
  run_reader(cv);
  ASSERT_EQ(arguments_seen.size(), 1u);
  // The inner command closes first, so its finished markup lies within the outer range.
  EXPECT_EQ(arguments_seen[0], "x{\\i y}z");
  EXPECT_TRUE(cv.reader.brace_frames.empty());
  EXPECT_EQ(fake.err, "");
}

TEST(Braces, MissingCloseBracesAreReportedAtTheirOpeningLinesNewestFirst) {
  FakePlatform fake;
  Converter cv(fake);
  reset_paragraph(cv);
  set_generated_source(cv, "{\n@w{\n\n");
  cv.input.file_name = "f.scv";
  push_brace_frame(cv, recording_handler, 0);
  cv.input.line = 3;
  push_brace_frame(cv, stray_brace_handler, 0);
  cv.input.line = 9;
  arguments_seen.clear();
  close_unclosed_braces(cv);
  EXPECT_EQ(fake.err,
            "f.scv:3: @NO_NAME! missing close brace.\n"
            "f.scv:9: Misplaced `}'.\n"
            "f.scv:1: @NO_NAME! missing close brace.\n");
  EXPECT_EQ(arguments_seen.size(), 1u);
  EXPECT_EQ(cv.input.line, 9);
  EXPECT_TRUE(cv.reader.brace_frames.empty());
}

}  // namespace
