/*
 * Checks the file names that PageNames gives to a list of contexts, and the lookups from a context
 * back to a page. names_of makes one topic for each context, in order.
 */
#include "html_help/page_names.h"

#include <gtest/gtest.h>

#include "html_help/topic_index.h"

namespace {

PageNames names_of(const std::vector<std::string>& contexts) {
  std::vector<TopicInfo> topics;
  for (const std::string& context : contexts) topics.push_back(TopicInfo{context, "", {}});
  return PageNames(topics);
}

TEST(PageNames, ContextsMatchWithoutRegardToCase) {
  // Numbers are counted by folded context while each page keeps its own spelling, so "TOP2" is the
  // third of its kind. Topics without a context are counted apart.
  const PageNames names = names_of({"Top2", "top2", "Shared_name", "", "TOP2", "", "Shared_name"});
  EXPECT_EQ(names.pages(), (std::vector<std::string>{"Top2.htm", "top2-2.htm", "Shared_name.htm", "_empty-1.htm",
                                                      "TOP2-3.htm", "_empty-2.htm", "Shared_name-2.htm"}));
  // Every jump lands on the first topic's page, with that page's exact name.
  EXPECT_EQ(*names.first_page_of("TOP2"), "Top2.htm");
  EXPECT_EQ(*names.first_page_of("top2"), "Top2.htm");
  EXPECT_EQ(*names.page_of("top2", 2), "TOP2-3.htm");
  EXPECT_EQ(names.page_of("top2", 3), nullptr);
  EXPECT_EQ(names.first_page_of("Nowhere"), nullptr);
}

TEST(PageNames, AContextOfOtherBytesStillNamesASafeFile) {
  // The slash and the blank both become "_", so the first two contexts clash and the second gets
  // "-2".
  const PageNames names = names_of({"a/b", "a b", "<x>\xE9"});
  EXPECT_EQ(names.pages(), (std::vector<std::string>{"a_b.htm", "a_b-2.htm", "_x__.htm"}));
}

}  // namespace
