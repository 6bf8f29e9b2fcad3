// Hostile kinds of input held to linear time: the cost of size 4n stays under
// 8 times the cost of size n.
#include <gtest/gtest.h>

#include <string>

#include "linear_time.h"
#include "text_helpers.h"

namespace {

TEST(LinearTimeHostile, StrayBraces) {
  for (char brace : {'{', '}'}) {
    expect_linear_conversion(
        [&](std::size_t n) {
          return LinearInput{.text = std::string(n, brace) + "\n", .options = {"--error-limit", "0"}, .keep_err = false};
        },
        std::size_t{1} << 18);
  }
}

TEST(LinearTimeHostile, NestedBracedCommands) {
  // The braces balance, so unlike stray ones they must give no message, however deep: the larger
  // size nests at least 40000 levels.
  expect_linear_conversion(
      [](std::size_t n) { return LinearInput{.text = repeated("@code{", n) + "x" + std::string(n, '}') + "\n"}; },
      10000, [](const ConversionResult& result, std::size_t) {
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
      });
}

TEST(LinearTimeHostile, EightBitBytesAndNuls) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string line;
        // Every third byte is NUL and the others run through 0x80 to 0xFF: 00 81 82 00 84 85. None
        // is a newline, so the whole input stays one line.
        for (std::size_t i = 0; i < n; i++) line.push_back(static_cast<char>(i % 3 == 0 ? 0 : 0x80 + i % 128));
        return LinearInput{.text = line + "\n"};
      },
      std::size_t{1} << 20);
}

}  // namespace
