#include "output/flush_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

struct ScanResult {
  std::string bytes;
  long depth;
};

using Scan = long (*)(char*, std::size_t, long);

// The scan as it copies the bytes to their place on the way out; the text
// it read must stay as it was.
long copy_then_scan(char* bytes, std::size_t size, long depth) {
  const std::string before(bytes, size);
  std::string copy(size, '?');
  const long moved = copy_flushed_bytes(bytes, size, copy.data(), depth);
  EXPECT_EQ(std::string(bytes, size), before);
  std::copy(copy.begin(), copy.end(), bytes);
  return moved;
}

// The scan the converter takes on this machine, the one that copies, and the
// one for machines without wide registers: each must equal the steps one by one.
const Scan kBlockScans[] = {scan_flushed_bytes, copy_then_scan, scan_flushed_bytes_by_blocks};

ScanResult by_blocks(std::string text, Scan scan = scan_flushed_bytes) {
  const long depth = scan(text.data(), text.size(), 0);
  return {text, depth};
}

ScanResult one_by_one(std::string text) {
  const long depth = scan_flushed_bytes_one_by_one(text.data(), text.size(), 0);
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
  for (Scan scan : kBlockScans) {
    for (std::size_t offset = 0; offset < 72; offset++) {
      const std::string lead(offset, 'x');
      for (const std::string& tail : {std::string(), std::string(23, 'y'), std::string(41, 'y')}) {
        const ScanResult blocks = by_blocks(lead + scan_case.text + tail, scan);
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
TEST(FlushScanByBlocks, EqualsTheStepsOneByOne) {
  std::mt19937 random(20261222);
  const std::string alphabet = "ab{}\\\\\\ \n\xAE\xA0\xE9\x89";
  for (int round = 0; round < 400; round++) {
    const std::size_t length = round < 100 ? static_cast<std::size_t>(round) : random() % 6000;
    std::string text(length, 'a');
    const bool sparse = round % 2 == 0;
    for (char& ch : text) {
      if (!sparse || random() % 8 == 0) ch = alphabet[random() % alphabet.size()];
    }
    const ScanResult bytes = one_by_one(text);
    for (Scan scan : kBlockScans) {
      const ScanResult blocks = by_blocks(text, scan);
      ASSERT_EQ(blocks.bytes, bytes.bytes) << round;
      ASSERT_EQ(blocks.depth, bytes.depth) << round;
    }
  }
}

// A byte lane counts at most 255 braces before its count is summed: texts
// of one brace repeated, around the lengths where the sums are taken for
// blocks of sixteen and of thirty-two bytes.
TEST(FlushScanByBlocks, CountsThousandsOfGroups) {
  for (Scan scan : kBlockScans) {
    for (const long length : {16 * 1000L, 16 * 300L + 5, 16 * 254L + 1, 16 * 255L, 16 * 255L + 1, 16 * 256L + 1, 32 * 255L - 1, 32 * 255L,
                              32 * 255L + 1, 32 * 256L, 32 * 256L + 31, 32 * 510L + 17}) {
      EXPECT_EQ(by_blocks(std::string(static_cast<std::size_t>(length), '{'), scan).depth, length);
      EXPECT_EQ(by_blocks(std::string(static_cast<std::size_t>(length), '}'), scan).depth, -length);
    }
  }
}

}  // namespace
