// What the RTF's footnotes say of each topic, read in a first pass: the page
// names and the project files need every topic's context string before the
// first page is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class RtfReader;

struct TopicInfo {
  std::string context;                // the "#" footnote
  std::string title;                  // the "$" footnote, else the node name
  std::vector<std::string> keywords;  // the "K" footnotes, each split at ";" and trimmed
};

struct TopicIndex {
  std::vector<TopicInfo> topics;  // in document order
  // Whether the text before the first "\page" shows anything: it is a topic of its own.
  bool has_prelude = false;
};

// The text a footnote shows as one line: blanks collapsed, trimmed.
std::string footnote_line(std::string_view text);
// The keywords of a "K" footnote's text: its leading mark "K " dropped, the
// rest split at ";", each part trimmed, empty parts left out.
void split_keywords(const std::string& text, std::vector<std::string>& keywords);

// A group whose first word is one of these is not text: a footnote, the font table, an ignorable destination.
bool is_skipped_destination(std::string_view word);

TopicIndex index_topics(RtfReader& reader);
