/*
 * Gathers each topic's context, title and keywords from the footnotes of the RTF, in one walk over
 * the reader's tokens. index_topics fills topics through a pointer that starts at a local prelude
 * and moves to a new entry at each "\page". Footnote text passes through footnote_line, alone or
 * by way of split_keywords, before it is stored. The walk leaves the reader at its end, so a later
 * pass over the same RTF needs a reader of its own.
 */
#include "html_help/topic_index.h"

#include "html_help/rtf_reader.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string footnote_line(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (is_blank(c)) {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// "K a; b ;  c " adds "a", "b" and "c", while "K ;" adds nothing. Parts are appended, so the
// several "K" footnotes of a topic gather in one list, duplicates included.
void split_keywords(const std::string& text, std::vector<std::string>& keywords) {
  std::string_view rest(text);
  if (rest.starts_with("K ")) rest.remove_prefix(2);
  for (;;) {
    const std::size_t semicolon = rest.find(';');
    std::string part = footnote_line(rest.substr(0, semicolon));
    if (!part.empty()) keywords.push_back(std::move(part));
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
}

bool is_skipped_destination(std::string_view word) {
  return word == "footnote" || word == "fonttbl" || word == "*" || word == "colortbl" || word == "stylesheet" ||
         word == "info";
}

TopicIndex index_topics(RtfReader& reader) {
  TopicIndex index;
  TopicInfo prelude;
  TopicInfo* topic = &prelude;
  bool in_prelude = true;
  bool fresh_group = false;
  char mark = 0;        // the last byte of the text token just before
  char group_mark = 0;  // mark as it stood when the group just opened began
  std::string node_name;  // the first "K" footnote's text, for a topic without a title
  std::string text;
  auto finish = [&] {
    if (topic->title.empty()) topic->title = node_name;
    node_name.clear();
  };
  for (;;) {
    const RtfToken token = reader.next();
    if (token.kind == RTF_END) break;
    const bool group_start = fresh_group;
    fresh_group = token.kind == RTF_GROUP_OPEN;
    // The mark of a footnote is the text byte just before its group.
    const char before = group_start ? group_mark : 0;
    // For "#{\footnote A}" the text "#" sets mark, the brace saves it here before mark is cleared,
    // and the word "footnote" then finds it in before.
    if (fresh_group) group_mark = mark;
    mark = 0;
    if (token.kind == RTF_TEXT) {
      mark = token.text.back();
      if (in_prelude) {
        for (char c : token.text) index.has_prelude |= !is_blank(c);
      }
      continue;
    }
    if (token.kind != RTF_WORD) continue;
    if (group_start && is_skipped_destination(token.word)) {
      if (token.word != "footnote") {
        reader.skip_group();
        continue;
      }
      text.clear();
      reader.read_group_text(text);
      if (in_prelude) index.has_prelude = true;
      if (before == '#') {
        topic->context = footnote_line(text);
      } else if (before == '$') {
        topic->title = footnote_line(text);
      } else if (before == 'K') {
        // The header's keyword footnote comes first: it holds the node's name.
        if (node_name.empty()) node_name = footnote_line(std::string_view(text).substr(text.starts_with("K ") ? 2 : 0));
        split_keywords(text, topic->keywords);
      }
      continue;
    }
    if (token.word == "page") {
      finish();
      // Pushed before the first page's entry is made, so that a prelude is topic 0.
      if (in_prelude && index.has_prelude) index.topics.push_back(std::move(prelude));
      in_prelude = false;
      // Growing the vector may move its entries, so the pointer is taken anew at each "\page".
      topic = &index.topics.emplace_back();
    }
  }
  finish();
  if (in_prelude && index.has_prelude) index.topics.push_back(std::move(prelude));
  return index;
}
