// Conditionals, ignored blocks and definition lines held to linear time.
#include <gtest/gtest.h>

#include <string>

#include "linear_time.h"
#include "text_helpers.h"

namespace {

TEST(LinearTimeConditionals, NestedFalseConditionals) {
  expect_linear_conversion(
      [](std::size_t n) {
        // All n conditionals are open at once, and the nested openings have to be counted even
        // while their text is skipped. If the first @end ifset ended the skipping, the other n - 1
        // would have nothing to close and the empty message check would fail.
        return LinearInput{.text = repeated("@ifset x\nskipped\n", n) + repeated("@end ifset\n", n) + "after\n"};
      },
      10000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.err, "") << n;
        EXPECT_TRUE(contains(result.rtf, "after")) << n;
        EXPECT_FALSE(contains(result.rtf, "skipped")) << n;
      });
}

TEST(LinearTimeConditionals, FalseConditionalRunningToTheEnd) {
  expect_linear_conversion(
      [](std::size_t n) { return LinearInput{.text = "@ifset x\n" + repeated("@ifclear y\nline\n", n)}; },
      10000, [](const ConversionResult& result, std::size_t n) {
        // Only the tail of the messages is compared, which leaves the file name and line number
        // free. The block named is the outer @ifset, not one of the @ifclear lines skipped inside
        // it.
        EXPECT_TRUE(result.err.ends_with(": Expected `@end ifset'.\n")) << n;
        // The variable y is never set, so each @ifclear would hold on its own; its text stays out
        // only because the false @ifset around it wins.
        EXPECT_FALSE(contains(result.rtf, "line")) << n;
      });
}

TEST(LinearTimeConditionals, ManyIgnoredBlocksAndOneLeftOpen) {
  expect_linear_conversion(
      [](std::size_t n) {
        // The closed blocks each end two lines on, while the last has n lines after it and no end,
        // so one search runs through to the end of the file.
        return LinearInput{.text = repeated("@ignore\nx\n@end ignore\n", n) + "@ignore\n" + repeated("y\n", n)};
      },
      10000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_TRUE(result.err.ends_with(": Expected `@end ignore'.\n")) << n;
      });
}

TEST(LinearTimeDefinitions, LineOfManyTokens) {
  // Words become variables, so every token is read as markup of its own.
  expect_linear_conversion(
      [](std::size_t n) {
        // Each repeat adds four arguments, hence n / 4: at 100000 the heading carries 25000
        // repeats.
        return LinearInput{.text = "@deffn Command name" + repeated(" arg (x) &rest @code{y}", n / 4) +
                                   "\nbody\n@end deffn\n"};
      },
      100000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.err, "") << n;
        // The expected piece spans one whole repeat and the start of the next. Parentheses and
        // &rest stay outside the italic groups.
        EXPECT_TRUE(contains(result.rtf, "{\\i arg} ({\\i x}) &rest {\\f1 y} {\\i arg}")) << n;
      });
}

TEST(LinearTimeDefinitions, LongTokensAndUnbalancedBraces) {
  // Stray braces in the heading give a message each: all of them are read.
  for (const std::string& piece : {std::string("word"), std::string("{"), std::string("@code{")}) {
    expect_linear_conversion(
        [&](std::size_t n) {
          // Dividing by the piece's length keeps the heading near n bytes for each piece: at
          // 262144 that is 65536 times "word" but 43690 times "@code{". With no spaces between,
          // the repeated words form one huge token.
          return LinearInput{.text = "@deftypefn Category type name " + repeated(piece, n / piece.size()) +
                                     "\n@end deftypefn\n",
                             .options = {"--error-limit", "0"},
                             .keep_err = false};
        },
        std::size_t{1} << 18, [&](const ConversionResult& result, std::size_t n) {
          EXPECT_EQ(result.status, piece == "word" ? 0 : 2) << n;
          EXPECT_TRUE(result.rtf.ends_with("}\n")) << n;
        });
  }
}

}  // namespace
