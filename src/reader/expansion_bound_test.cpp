#include "reader/expansion_bound.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion.h"

namespace {

const std::string kStopped = "Text expands beyond 100 times the size of its files; reading stopped.\n";

// "@set l0 ab" and doubling values up to l{levels}: @value{l{levels}} would
// write 2^(levels+1) bytes.
std::string doubling_values(int levels) {
  std::string text = "@set l0 ab\n";
  for (int level = 1; level <= levels; level++) {
    const std::string below = "@value{l" + std::to_string(level - 1) + "}";
    text += "@set l" + std::to_string(level) + " " + below + below + "\n";
  }
  return text;
}

bool only_pairs_of(const std::string& text, const std::string& pair) {
  if (text.empty() || text.size() % pair.size() != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += pair.size()) {
    if (text.compare(i, pair.size(), pair) != 0) return false;
  }
  return true;
}

TEST(ExpansionBound, DoublingValuesStopWithTheFileFinished) {
  // Lines 2 to 31 set the values; line 32 uses the last inside an open group.
  const auto result = convert_body(doubling_values(29) + "@code{@value{l29}} never read\n@zz\n");
  EXPECT_EQ(result.err, "doc.scv:32: " + kStopped);
  EXPECT_EQ(result.status, 1);
  ASSERT_TRUE(is_whole_rtf(result.rtf));
  // What the paragraph held is written as it is, and the group is closed.
  std::string body = rtf_body(result.rtf);
  std::erase(body, '\n');  // where the filling broke the word
  ASSERT_TRUE(body.starts_with("{\\f1 ab") && body.ends_with("}")) << body.substr(0, 40);
  EXPECT_TRUE(only_pairs_of(body.substr(5, body.size() - 6), "ab"));
  EXPECT_LE(result.rtf.size(), std::size_t{kExpansionFloor});
}

TEST(ExpansionBound, LaterInputFilesAreNotRead) {
  std::map<std::string, std::string> files = {
      {"doc.scv", "@setfilename doc.rtf\n" + doubling_values(29) + "@value{l29}\n"},
      {"two.scv", "@setfilename two.rtf\ntwo\n"}};
  const auto result = run_words({"doc.scv", "two.scv"}, files);
  EXPECT_EQ(result.out, "Making RTF file `doc.rtf' from `doc.scv'.\n");
  EXPECT_EQ(result.err, "doc.scv:32: " + kStopped);
  EXPECT_EQ(result.outputs.count("two.rtf"), 0u);
  EXPECT_EQ(result.status, 1);
}

TEST(ExpansionBound, ATreeOfIncludesIsStoppedInTheFileBeingRead) {
  // 2^13 readings of a 4 kB file, from 14 small distinct files.
  std::map<std::string, std::string> files;
  for (int level = 0; level < 13; level++) {
    const std::string line = "@include f" + std::to_string(level + 1) + ".scv\n";
    files["f" + std::to_string(level) + ".scv"] = line + line;
  }
  files["f13.scv"] = std::string(4000, 'x') + "\n";
  const auto result = convert_body("@include f0.scv\n", {}, files);
  EXPECT_TRUE(result.err.starts_with("./f12.scv:")) << result.err;
  EXPECT_TRUE(result.err.ends_with(kStopped)) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one message";
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(is_whole_rtf(result.rtf));
}

TEST(ExpansionBound, CenteredLinesAreNotPaddedTowardsIt) {
  // Centred by their paragraphs, the lines take a few bytes each: padded
  // towards the middle of a 30000-column line, 2000 would pass the bound.
  std::string lines;
  for (int i = 0; i < 2000; i++) lines += "@center x\n";
  const auto result = convert_body(lines);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  std::string expected = "\\qc{}x\\par\n\\par\n";
  for (int i = 1; i < 2000; i++) expected += "\\pard\\qc{}x\\par\n\\par\n";
  EXPECT_EQ(rtf_body(result.rtf), expected);
}

TEST(ExpansionBound, OrdinaryDocumentsNeverComeNear) {
  // A line with a few expansions, many times over; 100 centred lines.
  std::string text = "@macro tool @code{topicsmith}\n@set product Topicsmith\n";
  for (int i = 0; i < 20000; i++) text += "A line about @value{product}: run @tool or @tool with -o.\n";
  for (int i = 0; i < 100; i++) text += "@center Title\n";
  const auto result = convert_body(text);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(ExpansionBound, PastTheFloorTheFilesSizeDecides) {
  // 6 MB of text read twice through a value: 12 MB, far below 100 times 6 MB.
  const std::string big(6 << 20, 'w');
  const auto result = convert_body("@set big " + big + "\n@value{big}\n\n@value{big}\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
