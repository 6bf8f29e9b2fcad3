// The name of each topic's page, and the page a jump to a context string
// lands on. Contexts match without regard to case, as the help viewer
// matches them; the first topic of a context keeps the plain name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TopicInfo;

class PageNames {
 public:
  explicit PageNames(const std::vector<TopicInfo>& topics);

  // "CTX.htm"; "CTX-2.htm" and on for later topics of the same context;
  // "_empty-N.htm" for the N-th topic without a context.
  const std::string& page(std::size_t topic) const { return pages_[topic]; }
  std::size_t size() const { return pages_.size(); }
  const std::vector<std::string>& pages() const { return pages_; }
  // The first page of a context, whatever its case; null when no topic has it.
  const std::string* first_page_of(std::string_view context) const;
  // The page of the n-th topic (from 0) of a context, whatever its case; null when there are fewer.
  const std::string* page_of(std::string_view context, std::size_t n) const;

 private:
  std::vector<std::string> pages_;
  std::unordered_map<std::string, std::vector<std::size_t>> topics_;  // by folded context
  mutable std::string key_;  // a lookup's key, kept so that a lookup allocates nothing
};

// A context string with A to Z as a to z.
std::string folded_context(std::string_view context);
