// The HTML Help project of a manual of many topics costs linear time: pages
// that share a context string, a chain of Up pointers as deep as the manual
// (the contents' nesting), an index entry in every topic, and a printed index
// that is one paragraph of as many lines.
#include <gtest/gtest.h>

#include <string>

#include "linear_time.h"

namespace {

LinearInput many_topics(std::size_t n) {
  std::string text = "@node Top\n@top Many\n@menu\n* T 0::\n@end menu\n";
  for (std::size_t i = 0; i < n; i++) {
    const std::string k = std::to_string(i);
    const std::string up = i == 0 ? "Top" : "T " + std::to_string(i - 1);
    // "T k" and "t-k" have one context string, without regard to case.
    text += "@node T " + k + ", , , " + up + "\n@section Topic " + k + "\n@cindex entry " + k + "; shared\n" +
            "Text of @ref{t-" + k + "}.\n@menu\n* t-" + k + "::\n@end menu\n";
    text += "@node t-" + k + ", , , T " + k + "\n@section Twin " + k + "\nText.\n";
  }
  text += "@node Index, , , Top\n@unnumbered Index\n@printindex cp\n@bye\n";
  return LinearInput{.text = text, .options = {"--html-help", "--no-validate"}, .keep_err = false};
}

TEST(LinearTimeHtmlHelp, ManyTopicsSharingContexts) {
  expect_linear_conversion(many_topics, 50000, [](const ConversionResult& result, std::size_t n) {
    EXPECT_EQ(result.status, 0) << n;
    std::size_t pages = 0;
    for (const auto& [path, text] : result.outputs) pages += path.starts_with("doc.html/") && path.ends_with(".htm");
    EXPECT_EQ(pages, 2 * n + 2) << n;
    auto twin = result.outputs.find("doc.html/t_" + std::to_string(n - 1) + "-2.htm");
    EXPECT_NE(twin, result.outputs.end()) << n;
  });
}

}  // namespace
