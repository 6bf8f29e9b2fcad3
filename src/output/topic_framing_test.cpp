#include "output/topic_framing.h"

#include "output/output_test_fixture.h"

namespace {

using TopicFramingTest = OutputTest;

TEST(ContextId, FromNodeNames) {
  struct Row {
    const char* name;
    const char* id;
  };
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

TEST_F(TopicFramingTest, HeaderByteForByte) {
  cv.output.out_column = 4;
  write_topic_header(cv, "First", "Second", "Top", "Top");
  EXPECT_EQ(buffer(),
            "\\page\\pard Node: {\\b First}, \\keepn Next: {\\uldb Second}{\\v Second}, "
            "Prev: {\\uldb Top}{\\v Top}, Up: {\\uldb Top}{\\v Top}\\line\n"
            "K{\\footnote K First}\n"
            "#{\\footnote First}\n");
  EXPECT_EQ(cv.topic.topic_title_pending, 1);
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
  EXPECT_EQ(cv.topic.topic_title_pending, 1);
}

TEST_F(TopicFramingTest, Hotspots) {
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
  end_paragraph(cv);
  cv.format.suppress_paragraph_format = 0;
  EXPECT_EQ(written(), "");
  emit_raw(cv, "${\\footnote ");
  put_string(cv, "Title");
  emit_raw(cv, "}\n");
  cv.topic.topic_title_pending--;
  end_paragraph(cv);
  EXPECT_EQ(written(),
            "\\page\\pard Node: {\\b N}, \\keepn Next: {\\uldb }{\\v }, Prev: {\\uldb }{\\v }, "
            "Up: {\\uldb }{\\v }\\line\nK{\\footnote K N}\n#{\\footnote N}\n"
            "${\\footnote \\pard{}Title}\\par\n\\par\n");
}

}  // namespace
