// The hostile documents that once cost more than linear time or memory held to
// linear time: doubling values, macro calls that take long lines along, files
// that include themselves, long option lists and CR LF line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "linear_time.h"
#include "text_helpers.h"

namespace {

constexpr const char* kStopped = "Text expands beyond 100 times the size of its files; reading stopped.\n";

// The work the expansion bound allows grows with the size of the file: n bytes
// of comment make the file that large.
TEST(LinearTimeFaults, DoublingValuesStopAtTheBound) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string text = "@c " + std::string(n, 'p') + "\n@set l0 xxxxxxx\n";
        for (int level = 1; level <= 40; level++) {
          text += "@set l" + std::to_string(level) + " @value{l" + std::to_string(level - 1) + "}@value{l" +
                  std::to_string(level - 1) + "}\n";
        }
        return LinearInput{.text = text + "@value{l40}\n"};
      },
      std::size_t{1} << 17, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 1) << n;
        EXPECT_TRUE(result.err.ends_with(kStopped)) << n << result.err;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

// Each of the 999 calls copies the rest of its line: the bound stops the run
// once that copying passes 100 times the file. Lines of 16 kB keep each copy
// small (copies of 32 MB and more get fresh pages from the system each time,
// which shows as a step in time that is no growth of the work).
TEST(LinearTimeFaults, MacroCallsTakingALongLineAlong) {
  expect_linear_conversion(
      [](std::size_t n) {
        const std::string line = repeated("@m ", 999) + std::string(16000, 'y') + "\n";
        return LinearInput{.text = "@macro m x\n" + repeated(line, std::max<std::size_t>(1, n / line.size()))};
      },
      std::size_t{1} << 22, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 1) << n;
        EXPECT_TRUE(result.err.ends_with(kStopped)) << n << result.err;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

TEST(LinearTimeFaults, AFileOfLinesThatIncludeTheFileItself) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = repeated("@include doc.scv\n", n), .options = {"--error-limit", "0"}, .keep_err = false};
      },
      20000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.status, 2) << n;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

TEST(LinearTimeFaults, ManyIncludeDirectoryOptions) {
  expect_linear_time(
      [](std::size_t n) -> std::function<void()> {
        auto words = std::make_shared<std::vector<std::string>>();
        for (std::size_t i = 0; i < n; i++) words->push_back("-Idir" + std::to_string(i % 10));
        words->push_back("doc.scv");
        return [words] {
          const auto result = run_words(*words, {{"doc.scv", "@setfilename doc.rtf\n@include inc.scv\n"},
                                                 {"dir3/inc.scv", "found\n"}});
          EXPECT_TRUE(contains(result.rtf, "found"));
        };
      },
      100000);
}

TEST(LinearTimeFaults, CrLfLineEnds) {
  expect_linear_conversion(
      [](std::size_t n) { return LinearInput{.text = repeated("word @code{x}\r\n\r\n", n / 16)}; },
      std::size_t{1} << 20, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.err, "") << n;
        EXPECT_FALSE(contains(result.rtf, "\r")) << n;
      });
}

}  // namespace
