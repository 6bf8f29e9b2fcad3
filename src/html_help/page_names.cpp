#include "html_help/page_names.h"

#include "html_help/topic_index.h"

namespace {

// A context string holds letters, digits and "_" only; anything else (a
// context that did not come from a node name) is made one, so that every
// name is a safe file name.
std::string page_stem(std::string_view context) {
  std::string name;
  for (char c : context) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    name += plain ? c : '_';
  }
  return name;
}

}  // namespace

std::string folded_context(std::string_view context) {
  std::string folded(context);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

PageNames::PageNames(const std::vector<TopicInfo>& topics) {
  pages_.reserve(topics.size());
  std::unordered_map<std::string, std::size_t> count;  // topics so far, by folded context
  std::size_t empty = 0;
  for (std::size_t i = 0; i < topics.size(); i++) {
    const std::string name = page_stem(topics[i].context);
    if (name.empty()) {
      pages_.push_back("_empty-" + std::to_string(++empty) + ".htm");
      first_.emplace(std::string(), i);
      continue;
    }
    std::string folded = folded_context(name);
    const std::size_t n = ++count[folded];
    pages_.push_back(n == 1 ? name + ".htm" : name + "-" + std::to_string(n) + ".htm");
    first_.emplace(std::move(folded), i);
  }
}

const std::string* PageNames::first_page_of(std::string_view context) const {
  auto found = first_.find(folded_context(page_stem(context)));
  return found == first_.end() ? nullptr : &pages_[found->second];
}
