// Browse sequences: a "+" footnote after each topic's "#" footnote, counting
// the topics in the order written.
#include <gtest/gtest.h>

#include "conversion.h"

namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

TEST(BrowseSequence, EveryTopicInReadingOrderFootnoteTopicsIncluded) {
  const std::string doc =
      "@footnotestyle separate\n"
      "@node Top\n@top Manual\n@menu\n* One::\n@end menu\n"
      "@node One\n@chapter One\nText@footnote{A note.}\n";
  ConversionResult r = convert_body(doc, {"--browse"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string rtf = r.outputs["doc.rtf"];
  // Top, One, then the topic that holds One's footnotes.
  EXPECT_NE(rtf.find("#{\\footnote Top}\n+{\\footnote browse:00001}\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("#{\\footnote One}\n+{\\footnote browse:00002}\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("#{\\footnote One_Footnotes}\n+{\\footnote browse:00003}\n"), std::string::npos) << rtf;
  EXPECT_EQ(count_of(rtf, "+{\\footnote browse:"), 3u);
  // Without the option the topics carry no "+" footnote, and the rest is the same.
  ConversionResult plain = convert_body(doc);
  std::string without = rtf;
  for (const char* code : {"+{\\footnote browse:00001}\n", "+{\\footnote browse:00002}\n",
                           "+{\\footnote browse:00003}\n"}) {
    without.erase(without.find(code), std::string(code).size());
  }
  EXPECT_EQ(plain.outputs["doc.rtf"], without);
}

// A topic header that stands in a right-flushed paragraph (the @flushright
// outlives the node line inside its @ifset) gains its code and nothing else.
TEST(BrowseSequence, HeaderInsideARightFlushedParagraph) {
  const std::string doc = "@set x\n@flushright\n@ifset x\n@node Top\nright\n@top T\n@end ifset\n@end flushright\n";
  ConversionResult browse = convert_body(doc, {"--browse", "--no-validate"});
  ConversionResult plain = convert_body(doc, {"--no-validate"});
  std::string without = browse.outputs["doc.rtf"];
  const std::string code = "+{\\footnote browse:00001}\n";
  ASSERT_NE(without.find(code), std::string::npos);
  without.erase(without.find(code), code.size());
  EXPECT_EQ(plain.outputs["doc.rtf"], without);
  EXPECT_NE(without.find("\\pard\\qr{}right"), std::string::npos) << without;
}

TEST(BrowseSequence, CountsAgainFromOneInEachFile) {
  const std::string doc = "@node Top\n@top T\n";
  ConversionResult r = run_words({"--browse", "a.scv", "b.scv"},
                                 {{"a.scv", "@setfilename a.rtf\n" + doc}, {"b.scv", "@setfilename b.rtf\n" + doc}});
  EXPECT_NE(r.outputs["a.rtf"].find("browse:00001"), std::string::npos);
  EXPECT_NE(r.outputs["b.rtf"].find("browse:00001"), std::string::npos);
  EXPECT_EQ(r.outputs["b.rtf"].find("browse:00002"), std::string::npos);
}

// The codes cannot wait for the count: the 100,000th topic takes six digits
// and one warning says the order is lost.
TEST(BrowseSequence, SixDigitsAndOneWarningPast99999Topics) {
  std::string doc;
  const int topics = 100001;
  doc.reserve(static_cast<std::size_t>(topics) * 20);
  for (int i = 1; i <= topics; i++) doc += "@node N" + std::to_string(i) + ",,,Top\n";
  ConversionResult r = convert_body(doc, {"--browse", "--no-validate"});
  EXPECT_EQ(r.status, 0);
  const std::string line = std::to_string(100000 + 1);  // the 100,000th node line, after @setfilename
  EXPECT_EQ(r.err, "doc.scv:" + line +
                       ": Warning: Browse sequence codes pass 99999 topics; the help compiler will not keep "
                       "their order.\n");
  const std::string& rtf = r.outputs["doc.rtf"];
  EXPECT_NE(rtf.find("#{\\footnote N99999}\n+{\\footnote browse:99999}\n"), std::string::npos);
  EXPECT_NE(rtf.find("#{\\footnote N100000}\n+{\\footnote browse:100000}\n"), std::string::npos);
  EXPECT_NE(rtf.find("#{\\footnote N100001}\n+{\\footnote browse:100001}\n"), std::string::npos);
}

}  // namespace
