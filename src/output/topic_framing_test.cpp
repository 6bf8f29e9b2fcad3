/*
 * Checks context strings, jump hotspots and topic headers byte for byte. The ContextId tests call
 * the string functions directly, without a converter, and hold the block version to the bytewise
 * one. The others read the paragraph buffer, where a header stays until a paragraph end sends it
 * out, so the last test runs the header, the title and both paragraph ends in the order that
 * needs.
 */
#include "output/topic_framing.h"

#include <string>
#include <vector>

#include "output/output_test_fixture.h"

namespace {

using TopicFramingTest = OutputTest;

TEST(ContextId, FromNodeNames) {
  struct Row {
    const char* name;
    const char* id;
  };
  // A newline and all whitespace after it make one '_', but a blank before the newline still makes
  // its own, so "a \n b" gives two. Each other byte that is no letter or digit gives one '_', a
  // byte above 127 included.
  const Row rows[] = {
      {"", ""},
      {"Top", "Top"},
      {"Getting Started: Overview", "Getting_Started__Overview"},
      {"Q&A, part 2", "Q_A__part_2"},
      {"Long\n   Name", "Long_Name"},
      {"Long\n \t\r\f\v\n Name", "Long_Name"},
      {"End\n  ", "End_"},
      {"a\nb\nc", "a_b_c"},
      {"a \n b", "a__b"},
      {"caf\xE9\x01{}\\", "caf_____"},
      {"MiXeD09", "MiXeD09"},
  };
  for (const Row& row : rows) EXPECT_EQ(make_context_id(row.name), row.id) << row.name;
}

TEST(ContextId, NamesOfAnyLength) {
  const std::string name(20000, 'n');
  EXPECT_EQ(make_context_id(name), name);
  EXPECT_EQ(make_context_id(std::string(9000, '.')), std::string(9000, '_'));
}

// Every byte value, and a line break at each place of names around the block
// lengths: the blocks must map as the bytes do one by one.
TEST(ContextId, BlocksMatchBytewise) {
  std::string every_byte;
  for (int c = 0; c < 256; c++) every_byte.push_back(static_cast<char>(c));
  // The neighbours and ends of the digit and letter ranges, where a comparison off by one would
  // show, and bytes on both sides of 127, where a signed byte turns negative.
  const std::string edges = "/09:@AZ[`az{\x7F\x80\xFF _";
  std::vector<std::string> names = {every_byte, every_byte.substr(1), edges, edges + edges};
  // These lengths cover names too short for a block, exact multiples of eight, and tails where the
  // last block overlaps: 13 bytes are mapped at offsets 0 and 5.
  for (std::size_t length = 0; length <= 33; length++) {
    std::string name;
    // Steps of 7 through the 17 edge bytes reach each of them once before repeating, so they fall
    // at changing places in the blocks.
    for (std::size_t i = 0; i < length; i++) name.push_back(edges[(i * 7) % edges.size()]);
    names.push_back(name);
    for (std::size_t at = 0; at < length; at++) {
      std::string broken = name;
      broken[at] = '\n';
      names.push_back(broken);
      // Two blanks after the break must vanish, which makes the id two bytes shorter than the
      // name.
      if (at + 2 < length) broken[at + 1] = broken[at + 2] = ' ';
      names.push_back(broken);
    }
  }
  for (const std::string& name : names) {
    std::string blocks(name.size(), '\0');
    std::string bytewise(name.size(), '\0');
    blocks.resize(static_cast<std::size_t>(write_context_id(name, blocks.data()) - blocks.data()));
    bytewise.resize(static_cast<std::size_t>(write_context_id_bytewise(name, bytewise.data()) - bytewise.data()));
    EXPECT_EQ(blocks, bytewise) << name;
  }
}

TEST_F(TopicFramingTest, HeaderByteForByte) {
  cv.output.out_column = 4;
  write_topic_header(cv, "First", "Second", "Top", "Top");
  EXPECT_EQ(buffer(),
            "\\page\\pard Node: {\\b First}, \\keepn Next: {\\uldb Second}{\\v Second}, "
            "Prev: {\\uldb Top}{\\v Top}, Up: {\\uldb Top}{\\v Top}\\line\n"
            "K{\\footnote K First}\n"
            "#{\\footnote First}\n");
  EXPECT_EQ(cv.topic.topic_title_pending, 1);
  // The header goes in raw: it neither moves the column nor opens a paragraph, and nothing is
  // written yet.
  EXPECT_EQ(cv.output.out_column, 4);
  EXPECT_EQ(cv.format.paragraph_open, 0);
  EXPECT_EQ(written(), "");
}

TEST_F(TopicFramingTest, HeaderEscapesTheNameAndEmptyPointers) {
  write_topic_header(cv, "a{b}\\c\xE9", "", "", "");
  EXPECT_EQ(buffer(),
            "\\page\\pard Node: {\\b a\\'7Bb\\'7D\\'5Cc\\'E9}, \\keepn Next: {\\uldb }{\\v }, "
            "Prev: {\\uldb }{\\v }, Up: {\\uldb }{\\v }\\line\n"
            "K{\\footnote K a\\'7Bb\\'7D\\'5Cc\\'E9}\n"
            "#{\\footnote a_b__c_}\n");
}

TEST_F(TopicFramingTest, UntitledTopicDoesNotCarryItsTitleOver) {
  write_topic_header(cv, "One", "", "", "");
  write_topic_header(cv, "Two", "", "", "");
  // The flag is set to 1, not counted up; a single title takes it back by one, so a count of 2
  // would leave it pending.
  EXPECT_EQ(cv.topic.topic_title_pending, 1);
}

TEST_F(TopicFramingTest, Hotspots) {
  // A null or empty label is replaced by the node name, and a null node by the label, whose blank
  // and brace become two underscores in See__this_.
  const std::string label = "See {this}", node = "Node: one", empty;
  emit_hotspot(cv, &label, &node);
  emit_hotspot(cv, nullptr, &node);
  emit_hotspot(cv, &empty, &node);
  emit_hotspot(cv, &label, nullptr);
  emit_hotspot(cv, nullptr, nullptr);
  emit_hotspot(cv, nullptr, &empty);
  EXPECT_EQ(buffer(),
            "{\\uldb See \\'7Bthis\\'7D}{\\v Node__one}"
            "{\\uldb Node: one}{\\v Node__one}"
            "{\\uldb Node: one}{\\v Node__one}"
            "{\\uldb See \\'7Bthis\\'7D}{\\v See__this_}"
            "{\\uldb }{\\v }"
            "{\\uldb }{\\v }");
}

TEST_F(TopicFramingTest, ContextIdIsWrittenRaw) {
  emit_context_id(cv, "a b\n  c");
  EXPECT_EQ(buffer(), "a_b_c");
  EXPECT_EQ(cv.output.out_column, 0);
}

TEST_F(TopicFramingTest, HeaderLeavesWithTheTitleParagraph) {
  // What the node and sectioning commands do around the header.
  cv.format.suppress_paragraph_format = 1;
  write_topic_header(cv, "N", "", "", "");
  // No paragraph is open, so this end leaves the header in the buffer and the suppress flag set.
  // The flag is cleared by hand next, or the title would open without \pard.
  end_paragraph(cv);
  cv.format.suppress_paragraph_format = 0;
  EXPECT_EQ(written(), "");
  emit_raw(cv, "${\\footnote ");
  put_string(cv, "Title");
  emit_raw(cv, "}\n");
  // This has to come before the last end, which would otherwise write a bare newline in place of
  // \par.
  cv.topic.topic_title_pending--;
  end_paragraph(cv);
  EXPECT_EQ(written(),
            "\\page\\pard Node: {\\b N}, \\keepn Next: {\\uldb }{\\v }, Prev: {\\uldb }{\\v }, "
            "Up: {\\uldb }{\\v }\\line\nK{\\footnote K N}\n#{\\footnote N}\n"
            "${\\footnote \\pard{}Title}\\par\n\\par\n");
}

}  // namespace
