// Characters outside the help file's set, each reported once: the record of
// those reported must not make each report cost more than the last.
#include <algorithm>
#include <string>

#include "linear_time.h"

namespace {

// Code points from U+10000 on, four bytes each, none of them in Windows-1252.
std::string four_byte_character(std::size_t i) {
  const char32_t code = 0x10000 + static_cast<char32_t>(i % 0x100000);
  return {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
}

TEST(LinearTimeCharacters, DistinctCharactersOutsideTheSetEachReportedOnce) {
  expect_linear_conversion(
      [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; i++) text += four_byte_character(i) + (i % 16 == 15 ? "\n" : " ");
        return LinearInput{.text = text + "\n"};
      },
      25000,
      [](const ConversionResult& result, std::size_t n) {
        const std::size_t distinct = std::min<std::size_t>(n, 0x100000);
        EXPECT_EQ(static_cast<std::size_t>(std::count(result.err.begin(), result.err.end(), '\n')), distinct) << n;
        EXPECT_EQ(result.err.rfind("doc.scv:", 0), 0U) << n;
        EXPECT_EQ(static_cast<std::size_t>(std::count(result.rtf.begin(), result.rtf.end(), '?')), n) << n;
        EXPECT_EQ(result.status, 0) << n;
        EXPECT_TRUE(is_whole_rtf(result.rtf)) << n;
      });
}

}  // namespace
