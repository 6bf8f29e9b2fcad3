#include "reader/plain_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using RunEnd = long (*)(const char*, long, long);

long run_end(const std::string& text, long from = 0, RunEnd scan = plain_run_end) {
  return scan(text.c_str(), static_cast<long>(text.size()), from);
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
      // a blank whose tab or newline is the first byte of the next step of 16
      {"aaaaaaaaaaaaaaa \tc", 15}, {"aaaaaaaaaaaaaaa \nc", 15}, {"aaaaaaaaaaaaaaa  c", 15}, {"aaaaaaaaaaaaaaa -c and on", 25},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa \tc", 31}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa \nc", 31}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa  c", 31}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa -c and on", 41},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_end(c.text), c.end) << c.text;
    EXPECT_EQ(run_end(c.text, 0, plain_run_end_scalar), c.end) << "scalar, " << c.text;
  }
}

// The sixteen-byte steps must stop where the scalar walk stops, at every
// offset and near the end of the text.
TEST(PlainRuns, StepsAgreeWithTheScalarWalkAtEveryOffset) {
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
      ASSERT_EQ(run_end(text, from), run_end(text, from, plain_run_end_scalar))
          << "text \"" << text << "\" from " << from;
    }
  }
}

}  // namespace
