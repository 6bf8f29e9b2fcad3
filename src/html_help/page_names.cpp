#include "html_help/page_names.h"

#include "html_help/topic_index.h"

namespace {

// A context string holds letters, digits and "_" only; anything else (a
// context that did not come from a node name) is made one, so that every
// name is a safe file name.
std::string page_stem(std::string_view context) {
  std::string name;
  name.reserve(context.size());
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
      topics_[std::string()].push_back(i);
      continue;
    }
    std::string folded = folded_context(name);
    const std::size_t n = ++count[folded];
    pages_.push_back(n == 1 ? name + ".htm" : name + "-" + std::to_string(n) + ".htm");
    topics_[std::move(folded)].push_back(i);
  }
}

const std::string* PageNames::first_page_of(std::string_view context) const { return page_of(context, 0); }

const std::string* PageNames::page_of(std::string_view context, std::size_t n) const {
  key_ = page_stem(context);
  for (char& c : key_) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  auto found = topics_.find(key_);
  if (found == topics_.end() || n >= found->second.size()) return nullptr;
  return &pages_[found->second[n]];
}
