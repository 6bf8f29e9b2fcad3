// Inputs that must stay linear in the output engine: huge paragraphs, huge
// words, odd fill columns, long centred lines, 8-bit bytes. Each run is timed
// with a bound far above what a linear run needs even in a sanitizer build,
// and far below what a quadratic one would take.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "conversion.h"
#include "converter.h"

namespace {

constexpr double kSecondsAllowed = 10.0;

double seconds_for(const std::function<void()>& work) {
  const auto begin = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

std::string filled_to(const std::string& piece, std::size_t total) {
  std::string text;
  text.reserve(total + piece.size());
  while (text.size() < total) text += piece;
  return text;
}

// Converts and checks that the file is whole: prologue, body, closing brace.
std::string converted_body(const std::string& text, const std::vector<std::string>& options = {}) {
  ConversionResult result;
  const double seconds = seconds_for([&] { result = convert_body(text, options); });
  EXPECT_LT(seconds, kSecondsAllowed);
  const std::string body = rtf_body(result.rtf);
  EXPECT_EQ(body.rfind("<no", 0), std::string::npos) << "incomplete RTF file";
  return body;
}

std::size_t longest_line(const std::string& text) {
  std::size_t longest = 0, start = 0;
  for (std::size_t i = 0; i <= text.size(); i++) {
    if (i == text.size() || text[i] == '\n') {
      longest = std::max(longest, i - start);
      start = i + 1;
    }
  }
  return longest;
}

TEST(PathologicalOutput, MegabyteParagraphFilledAt72) {
  const std::string body = converted_body("x\n\n" + filled_to("word ", 1 << 20) + "\n", {"--fill-column", "72"});
  // Every line holds at most 72 columns and its kept word space.
  EXPECT_LE(longest_line(body), 73u);
  EXPECT_GT(body.size(), 1u << 20);
}

TEST(PathologicalOutput, MegabyteUnfilledText) {
  FakePlatform fake;
  Converter cv(fake);
  cv.document.rtf_stream = &fake.standard_output();
  cv.format.suppress_paragraph_format = 0;
  cv.output.fill_mode = 0;
  cv.settings.fill_column = 72;
  const int count = 1 << 20;
  const double seconds = seconds_for([&] {
    for (int i = 0; i < count; i++) put_char(cv, i % 80 == 79 ? '\n' : 'a' + i % 7);
    for (int i = 0; i < count; i++) put_char(cv, ' ');  // one line, never broken
    put_char(cv, 'z');
    end_paragraph(cv);
  });
  EXPECT_LT(seconds, kSecondsAllowed);
  const std::size_t newlines = count / 80;  // each one is "\line\n"
  EXPECT_EQ(fake.out.size(), 7 + (count - newlines) + newlines * 6 + count + 1 + 4 + 1 + 5);
  EXPECT_EQ(fake.out.substr(0, 16), "\\pard{}abcdefgab");
}

TEST(PathologicalOutput, HundredKilobyteWordAtFillColumn10) {
  const std::string word(100 * 1024, 'w');
  const std::string body = converted_body("x\n\naa bb " + word + " cc\n", {"--fill-column", "10"});
  EXPECT_EQ(body, "x\\par\n\\par\n\\pard{}aa bb \n" + word + " \ncc\\par\n\\par\n");
}

TEST(PathologicalOutput, TinyAndNegativeFillColumns) {
  const std::string text = "x\n\n" + filled_to("ab c ", 200 * 1024) + "\n";
  for (const char* column : {"0", "1", "-5"}) {
    const std::string body = converted_body(text, {"--fill-column", column});
    // Every word stands on its own line after its space.
    EXPECT_EQ(body.substr(0, 27), "x\\par\n\\par\n\\pard{}ab \nc \nab") << column;
  }
}

TEST(PathologicalOutput, IndentLargerThanTheFillColumn) {
  const std::string body =
      converted_body("x\n\n" + filled_to("aa ", 300 * 1024) + "\n", {"--fill-column", "10", "--paragraph-indent", "50"});
  EXPECT_EQ(body.substr(0, 32), "x\\par\n\\par\n\\pard{}aa \naa aa aa \n");
}

TEST(PathologicalOutput, CenterAndExdentFullOfMarkup) {
  const std::string markup = filled_to("@code{x} @{@w{a b}@bullet{} \xE9 ", 200 * 1024);
  std::string body = converted_body("x\n\n@center " + markup + "\n@exdent " + markup + "\nend\n");
  EXPECT_EQ(body.substr(0, 11), "x\\par\n\\par\n");
  const std::string end = "\\par\n\\pard{}end\\par\n\\par\n";
  EXPECT_EQ(body.substr(body.size() - end.size()), end);
  body = converted_body("@center " + markup + "\n", {"--fill-column", "5"});
  EXPECT_EQ(body.find('\n'), body.size() - 6);  // one centred line, unbroken
}

TEST(PathologicalOutput, EightBitBytesEverywhere) {
  std::string text;
  for (int i = 0; i < (1 << 20); i++) text.push_back(static_cast<char>(i % 9 == 8 ? ' ' : 0x80 + i % 128));
  const std::string body = converted_body("x\n\n" + text + "\n", {"--fill-column", "40"});
  EXPECT_TRUE(std::none_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  // One escape per high byte, and the five control words around them.
  const long high_bytes = (1 << 20) - (1 << 20) / 9;
  EXPECT_EQ(std::count(body.begin(), body.end(), '\\'), high_bytes + 5);
}

TEST(PathologicalOutput, ManyOpenGroupsAcrossLineBreaks) {
  const std::string body = converted_body("x\n\n" + filled_to("@i{word ", 100 * 1024) + "\n", {"--fill-column", "72"});
  EXPECT_EQ(body.substr(body.size() - 3), "}}}");
  EXPECT_EQ(std::count(body.begin(), body.end(), '{'), std::count(body.begin(), body.end(), '}'));
}

}  // namespace
