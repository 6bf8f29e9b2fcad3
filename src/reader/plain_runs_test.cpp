#include "reader/plain_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

long run_end(const std::string& text, long from = 0) {
  return plain_run_end(text.c_str(), static_cast<long>(text.size()), from);
}

TEST(PlainRuns, EndBeforeWhatTheReaderMustLookAt) {
  struct Case {
    const char* text;
    long end;
  };
  const Case cases[] = {
      {"words and more words@code", 20},    // a command
      {"a b  c", 3},                        // two blanks: the line end may drop them
      {"a b\tc", 3},   {"ab \nc", 2},       // a blank before a tab or a newline
      {"a-b--c", 3},                        // a doubled hyphen
      {"it's ``quoted''", 5},               // a doubled quote
      {"x{y}", 1},     {"back\\slash", 4},  // braces and what the output escapes
      {"caf\xE9", 3},  {"bell\x07", 4},     // 8-bit and control bytes
      {"ends with a-", 11},                 // the last byte has nothing after it
      {"ends with a ", 11},
      // a blank whose tab or newline is the first byte of the next step of 32
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa \tc", 31}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa \nc", 31}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa  c", 31}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa -c and on", 41},
  };
  for (const Case& c : cases) EXPECT_EQ(run_end(c.text), c.end) << c.text;
}

// The sixteen- and thirty-two-byte steps must stop where a byte-by-byte walk
// by the rule stops, at every offset and near the end of the text.
TEST(PlainRuns, AgreesWithTheRuleAtEveryOffset) {
  const auto by_rule = [](const std::string& text, long from) {
    const long len = static_cast<long>(text.size());
    long end = from;
    for (; end < len; end++) {
      const unsigned char c = static_cast<unsigned char>(text[end]);
      const bool plain = c > ' ' && c < 127 && std::string("@{}\\-`'").find(static_cast<char>(c)) == std::string::npos;
      if (plain) continue;
      if (end + 1 >= len) break;
      const char next = text[end + 1];
      const bool alone = c == ' ' ? next != ' ' && next != '\t' && next != '\n'
                                  : std::string("-`'").find(static_cast<char>(c)) != std::string::npos && next != c;
      if (!alone) break;
    }
    return end;
  };
  std::mt19937 random(20261224);
  const std::string rare = "@{}\\-`'-`' \t\n\x01\x7F\x80\xE9";
  for (int round = 0; round < 2000; round++) {
    std::string text;
    const std::size_t length = random() % 120;
    for (std::size_t i = 0; i < length; i++) {
      const unsigned pick = random() % 20;
      text += pick < 3   ? rare[random() % rare.size()]
              : pick < 4 ? static_cast<char>(1 + random() % 255)  // any byte but the zero after the text
              : pick < 7 ? ' '
                         : static_cast<char>('a' + random() % 26);
    }
    for (long from = 0; from <= static_cast<long>(text.size()); from++) {
      const long expected = by_rule(text, from);
      ASSERT_EQ(run_end(text, from), expected) << "text \"" << text << "\" from " << from;
      ASSERT_EQ(plain_run_end_baseline(text.c_str(), static_cast<long>(text.size()), from), expected)
          << "baseline, text \"" << text << "\" from " << from;
    }
  }
}

}  // namespace
