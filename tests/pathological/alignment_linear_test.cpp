// Centred and right-flushed text held to linear time: a centred line of a
// megabyte, and thousands of nested @flushright blocks, closed or left open.
#include <gtest/gtest.h>

#include <string>

#include "linear_time.h"

namespace {

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; i++) text += piece;
  return text;
}

std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) count++;
  return count;
}

TEST(LinearTimeAlignment, CentredLineOfAMegabyte) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = "x\n\n@center " + repeated("w @code{x} ", n) + "\nafter\n"};
      },
      std::size_t{1} << 16, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.err, "") << n;
        const std::string body = rtf_body(result.rtf);
        // One paragraph, centred, the line's groups inside it; no padding.
        const std::string line = "\\pard\\qc{}" + repeated("w {\\f1 x} ", n);
        EXPECT_EQ(body, "x\\par\n\\par\n" + line.substr(0, line.size() - 1) + "\\par\n\\par\n\\pard{}after\\par\n\\par\n")
            << n;
      });
}

TEST(LinearTimeAlignment, NestedFlushrightClosedInOrder) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = repeated("@flushright\nline\n", n) + repeated("@end flushright\n", n) + "after\n"};
      },
      10000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.err, "") << n;
        // Each line right-aligned with no blank line after it; the text after
        // the blocks aligned left again.
        EXPECT_EQ(rtf_body(result.rtf), repeated("\\pard\\qr{}line\\par\n", n) + "\\pard{}after\\par\n\\par\n") << n;
      });
}

// Left open at the end of the file, the blocks hold the footnotes written
// after the last node's text: their separator and paragraphs align right.
TEST(LinearTimeAlignment, NestedFlushrightLeftOpenBeforeEndStyleFootnotes) {
  expect_linear_conversion(
      [](std::size_t n) {
        return LinearInput{.text = "@node Top\n@top T\n" + repeated("@flushright\nline\n", n) + "last@footnote{Note.}\n",
                           .options = {"--no-validate"}};
      },
      10000, [](const ConversionResult& result, std::size_t n) {
        EXPECT_EQ(result.err, "") << n;
        ASSERT_TRUE(is_whole_rtf(result.rtf)) << n;
        const std::string body = rtf_body(result.rtf);
        EXPECT_EQ(count_of(body, "\\pard\\qr{}line\\par\n"), n) << n;
        const std::string end =
            "\\pard\\qr{}last(1)\\par\n"
            "\\pard\\qr\\keep{}---------- Footnotes ----------\\par\n\\line\n"
            "\\pard\\qr{}(1)  Note.\\par\n";
        ASSERT_GE(body.size(), end.size()) << n;
        EXPECT_EQ(body.substr(body.size() - end.size()), end) << n;
      });
}

}  // namespace
