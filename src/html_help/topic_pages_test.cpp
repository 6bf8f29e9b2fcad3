#include "html_help/topic_pages.h"

#include <gtest/gtest.h>

#include "html_help/page_names.h"
#include "html_help/rtf_reader.h"
#include "html_help/topic_index.h"

namespace {

struct Translation {
  std::vector<std::string> bodies;
  std::vector<std::string> warnings;
  TopicIndex index;
};

constexpr const char* kPrologue =
    "{\\rtf1\\windows \\deff0{\\fonttbl\n"
    "{\\f0\\fswiss MS Sans Serif;}{\\f1\\fmodern Courier New;}{\\f2\\ftech Symbol;}}\\fs20\n";

// A topic as the converter frames it: header, footnotes, then the body.
std::string topic(const std::string& name, const std::string& body, const std::string& next = "",
                  const std::string& prev = "") {
  return "\\page\\pard Node: {\\b " + name + "}, \\keepn Next: {\\uldb " + next + "}{\\v " + next +
         "}, Prev: {\\uldb " + prev + "}{\\v " + prev + "}, Up: {\\uldb (DIR)}{\\v _DIR_}\\line\n" + "K{\\footnote K " +
         name + "}\n#{\\footnote " + name + "}\n${\\footnote \\pard{}" + name + " title}\\par\n" + body;
}

Translation translate(const std::string& rtf_body) {
  const std::string rtf = kPrologue + rtf_body + "}\n";
  Translation t;
  TextInput first(rtf);
  RtfReader first_reader(first.stream());
  t.index = index_topics(first_reader);
  PageNames names(t.index.topics);
  TextInput second(rtf);
  RtfReader second_reader(second.stream());
  TopicPages pages(second_reader, names, t.index.has_prelude,
                   [&](int, const std::string& message) { t.warnings.push_back(message); });
  pages.run([&](std::size_t, const std::string& body) {
    t.bodies.push_back(body);
    return true;
  });
  return t;
}

// The body without its header's navigation bar.
std::string text_of(const std::string& body) { return body.substr(body.find("</p>\n") + 5); }

TEST(TopicPages, HeaderBecomesNavigationWithoutEmptyFields) {
  const Translation t = translate(topic("A", "", "B") + topic("B", "", "", "A") + topic("", ""));
  ASSERT_EQ(t.bodies.size(), 3u);
  EXPECT_EQ(t.bodies[0], "<p class=\"nav\">Node: <b>A</b>, Next: <a href=\"B.htm\">B</a>, Up: (DIR)</p>\n");
  EXPECT_EQ(t.bodies[1], "<p class=\"nav\">Node: <b>B</b>, Prev: <a href=\"A.htm\">A</a>, Up: (DIR)</p>\n");
  EXPECT_EQ(t.bodies[2], "<p class=\"nav\">Node: , Up: (DIR)</p>\n");
  EXPECT_TRUE(t.warnings.empty());
  EXPECT_EQ(t.index.topics[0].title, "A title");
  EXPECT_EQ(t.index.topics[2].context, "");
}
}  // namespace
