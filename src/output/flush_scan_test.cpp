#include "output/flush_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct ScanResult {
  std::string bytes;
  long depth;
};

using Scan = long (*)(char*, std::size_t, long);

// The scan the converter takes, by blocks where the machine has them, and
// the scalar steps that it must equal.
const Scan kScans[] = {scan_flushed_bytes, scan_flushed_bytes_scalar};

ScanResult scanned(std::string text, Scan scan) {
  const long depth = scan(text.data(), text.size(), 0);
  return {text, depth};
}

struct ScanCase {
  const char* name;
  std::string text;
  std::string bytes;  // what the scan leaves
  long depth;
};

// Escapes that reach over a block's edge are the cases the scan by blocks
// could get wrong; each case is tried at every offset from a block's start.
const ScanCase kScanCases[] = {
    {"plain_groups", "{\\b x}{", "{\\b x}{", 1},
    {"escaped_braces_count_nothing", "\\{\\}", "\\{\\}", 0},
    {"lone_escaped_brace_counts_nothing", "\\}", "\\}", 0},
    {"escaped_backslash_leaves_the_brace", "\\\\{", "\\\\{", 1},
    {"three_backslashes_escape_the_brace", "\\\\\\}", "\\\\\\}", 0},
    {"backslash_at_the_end", "{\\", "{\\", 1},
    {"marks_go_escaped_or_not", "\xAE\\\xA1\xBF\xA0\x89\x8A", ".\\!? \t\n", 0},
    {"other_high_bytes_stay", "\xE9\\\xE9}", "\xE9\\\xE9}", -1},
};

class FlushScan : public testing::TestWithParam<ScanCase> {};

TEST_P(FlushScan, EveryOffsetGivesTheSameBytesAndDepth) {
  const ScanCase& scan_case = GetParam();
  for (Scan scan : kScans) {
    for (std::size_t offset = 0; offset < 72; offset++) {
      const std::string lead(offset, 'x');
      for (const std::string& tail : {std::string(), std::string(23, 'y'), std::string(41, 'y')}) {
        const ScanResult blocks = scanned(lead + scan_case.text + tail, scan);
        EXPECT_EQ(blocks.bytes, lead + scan_case.bytes + tail) << offset;
        EXPECT_EQ(blocks.depth, scan_case.depth) << offset;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlushScan, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& param) { return param.param.name; });

// Random RTF-like text of every length, rich in backslash runs and braces,
// long enough that the block counts are summed more than once.
TEST(FlushScanByBlocks, EqualsTheScalarSteps) {
  std::mt19937 random(20261222);
  const std::string alphabet = "ab{}\\\\\\ \n\xAE\xA0\xE9\x89";
  for (int round = 0; round < 400; round++) {
    const std::size_t length = round < 100 ? static_cast<std::size_t>(round) : random() % 6000;
    std::string text(length, 'a');
    const bool sparse = round % 2 == 0;
    for (char& ch : text) {
      if (!sparse || random() % 8 == 0) ch = alphabet[random() % alphabet.size()];
    }
    const ScanResult bytes = scanned(text, scan_flushed_bytes_scalar);
    const ScanResult blocks = scanned(text, scan_flushed_bytes);
    ASSERT_EQ(blocks.bytes, bytes.bytes) << round;
    ASSERT_EQ(blocks.depth, bytes.depth) << round;
  }
}

// A byte lane counts at most 255 braces before its count is summed: texts
// of one brace repeated, around the lengths where the sums are taken.
TEST(FlushScanByBlocks, CountsThousandsOfGroups) {
  for (Scan scan : kScans) {
    for (const long length : {16 * 1000L, 16 * 300L + 5, 16 * 252L + 15, 16 * 253L, 16 * 253L + 1, 16 * 254L + 1, 16 * 255L,
                              16 * 255L + 1, 16 * 256L + 1, 16 * 506L + 3, 16 * 510L + 17}) {
      EXPECT_EQ(scanned(std::string(static_cast<std::size_t>(length), '{'), scan).depth, length);
      EXPECT_EQ(scanned(std::string(static_cast<std::size_t>(length), '}'), scan).depth, -length);
    }
  }
}

}  // namespace
