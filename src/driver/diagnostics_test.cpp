#include "driver/diagnostics.h"

#include <gtest/gtest.h>

#include <csignal>

#include "conversion.h"
#include "converter.h"
#include "text_helpers.h"

namespace {

// "@nosuch" is one located error on its own line; "@foliotop" one warning.
const std::string kError = "@nosuch\n";
const std::string kWarning = "@foliotop\n";
const std::string kErrorText = "Unknown folio command `nosuch'.\n";
const std::string kWarningText = "Warning: The command `@foliotop' is obsolete.\n";

// The located messages for errors on lines first, first + 1, ...
std::string located(const std::string& text, int first, int count) {
  std::string all;
  for (int line = first; line < first + count; line++) all += "doc.scv:" + std::to_string(line) + ": " + text;
  return all;
}

TEST(Reporters, LocatedErrorsAndWarningsCarryFileAndLine) {
  ConversionResult error = convert_body("text\n" + kError);
  EXPECT_EQ(error.err, "doc.scv:3: " + kErrorText);
  EXPECT_EQ(error.status, 2);

  ConversionResult warning = convert_body(kWarning + "\n" + kWarning);
  EXPECT_EQ(warning.err, "doc.scv:2: " + kWarningText + "doc.scv:4: " + kWarningText);
  // Warnings alone leave the exit status at 0.
  EXPECT_EQ(warning.status, 0);
}

TEST(Reporters, PlainAndSystemErrorsHaveNoLocationAndNoPeriod) {
  ConversionResult r = run_words({"plain.scv", "nothere"}, {{"plain.scv", "no name here\n"}});
  EXPECT_EQ(r.err, "No `@setfilename' found in `plain.scv'\nnothere: No such file or directory\n");
  EXPECT_EQ(r.status, 2);
}

TEST(Reporters, WarningsAreNeverCounted) {
  // Far more warnings than the error limit allows errors.
  ConversionResult r = convert_body(repeated(kWarning, 150), {"-e", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, located(kWarningText, 2, 150));
  EXPECT_TRUE(r.rtf.ends_with("}\n"));
}

TEST(Reporters, NoWarnSilencesWarningsWholeButNotErrors) {
  ConversionResult r = convert_body(kWarning + kError + kWarning, {"--no-warn"});
  EXPECT_EQ(r.err, "doc.scv:3: " + kErrorText);
  EXPECT_EQ(r.status, 2);
}

TEST(ErrorLimit, TheErrorPastTheLimitGivesUpInsteadOfBeingPrinted) {
  ConversionResult r = convert_body("before\n\n" + repeated(kError, 5) + "after\n", {"-e", "3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, located(kErrorText, 4, 3) + "Too many errors!  Gave up.\n");
  // The output file stays as far as it was written: begun, never closed by the brace.
  EXPECT_TRUE(r.rtf.starts_with(kRtfPrologue)) << r.rtf;
  EXPECT_FALSE(r.rtf.ends_with("}\n")) << r.rtf;
  EXPECT_EQ(r.rtf.find("after"), std::string::npos);
}

TEST(ErrorLimit, DefaultIsAHundredAndCountsAcrossFiles) {
  const std::map<std::string, std::string> files = {
      {"one.scv", "@setfilename one.rtf\n" + repeated(kError, 60)},
      {"two.scv", "@setfilename two.rtf\n" + repeated(kError, 60)},
      {"three.scv", "@setfilename three.rtf\n"},
  };
  ConversionResult r = run_words({"one.scv", "two.scv", "three.scv"}, files);
  EXPECT_EQ(r.status, 1);
  std::string expected;
  for (int line = 2; line < 62; line++) expected += "one.scv:" + std::to_string(line) + ": " + kErrorText;
  for (int line = 2; line < 42; line++) expected += "two.scv:" + std::to_string(line) + ": " + kErrorText;
  EXPECT_EQ(r.err, expected + "Too many errors!  Gave up.\n");
  // The first file was finished before the limit was passed, so it has its closing brace; the
  // second was cut off.
  EXPECT_TRUE(r.outputs["one.rtf"].ends_with("}\n"));
  EXPECT_FALSE(r.outputs["two.rtf"].ends_with("}\n"));
  EXPECT_EQ(r.outputs.count("three.rtf"), 0u);  // never reached
}

TEST(ErrorLimit, ZeroMeansNoLimit) {
  // 150 errors would pass the default limit of 100, so the 0 must switch the limit off and not
  // fall back to the default.
  ConversionResult r = convert_body(repeated(kError, 150), {"--error-limit", "0"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, located(kErrorText, 2, 150));
  EXPECT_TRUE(r.rtf.ends_with("}\n"));
}

TEST(ErrorLimit, FileLevelErrorsCountToo) {
  // The limit is 1: gone1 is reported, gone2 is the second error and ends the run before doc.scv
  // is opened.
  ConversionResult r = run_words({"-e", "1", "gone1", "gone2", "doc.scv"}, {{"doc.scv", "@setfilename doc.rtf\n"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "gone1: No such file or directory\nToo many errors!  Gave up.\n");
  EXPECT_TRUE(r.outputs.empty());
}

TEST(MemoryDeathTest, ExhaustionPrintsTheSizeAndAborts) {
  // The call runs in a child process, so the abort ends only the child. The pattern is anchored at
  // both ends, so no other output may appear on standard error.
  EXPECT_EXIT(memory_exhausted("xmalloc", 1234), testing::KilledBySignal(SIGABRT),
              "^Virtual memory exhausted in xmalloc \\(\\)!  Needed 1234 bytes\\.\n$");
}

TEST(MemoryDeathTest, TheMessageIsACountedErrorAndMayCrossTheLimit) {
  auto exhaust_at_limit = [] {
    FakePlatform fake;
    Converter cv(fake);
    cv.settings.error_limit = 2;
    // The count already stands at the limit, so the memory failure is the third error against a
    // limit of 2. The process then exits with status 1, and the message about memory is not
    // printed.
    cv.diagnostics.error_count = 2;
    set_active_converter(&cv);
    memory_exhausted("xrealloc", 99);
  };
  EXPECT_EXIT(exhaust_at_limit(), testing::ExitedWithCode(1), "^Too many errors!  Gave up\\.\n$");
}


TEST(Reporters, AFormatEndingInAPeriodGetsNoSecondOne) {
  FakePlatform fake;
  Converter cv(fake);
  cv.input.file_name = "doc.scv";
  cv.input.line = 7;
  // The period is looked for in the format, not in the finished text. This format ends in one and
  // gets no other; in the next call the period comes from the argument "a.", so the sentence still
  // gets its own.
  report_located_error(cv, "Here is the @top node.");
  report_located_error(cv, "Node `%s' is missing", "a.");
  report_warning(cv, "Done.");
  EXPECT_EQ(fake.err, "doc.scv:7: Here is the @top node.\n"
                      "doc.scv:7: Node `a.' is missing.\n"
                      "doc.scv:7: Warning: Done.\n");
}

}  // namespace
