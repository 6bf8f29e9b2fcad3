#include "output/plain_text.h"

#include <vector>

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A byte as the flush writes it: the paragraph buffer's marks (a sentence
// end, a non-breaking space, the list markers) lose their high bit.
char unmarked(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  if (byte < 0x80) return c;
  const unsigned char low = byte & 0x7F;
  if (byte == 0xA0 || byte == 0x89 || byte == 0x8A || low == '.' || low == '!' || low == '?') {
    return static_cast<char>(low);
  }
  return c;
}

// One line of text: whatever breaks a line or tabs shows as a space.
char on_one_line(char c) { return c == '\n' || c == '\r' || c == '\t' ? ' ' : c; }

}  // namespace

std::string rtf_to_plain_text(std::string_view rtf) {
  std::string text;
  text.reserve(rtf.size());
  // Whether each open group is hidden; a group inherits its parent's state.
  std::vector<bool> hidden{false};
  const std::size_t size = rtf.size();
  for (std::size_t i = 0; i < size; i++) {
    const char c = unmarked(rtf[i]);
    if (c == '{') {
      hidden.push_back(hidden.back());
      continue;
    }
    if (c == '}') {
      if (hidden.size() > 1) hidden.pop_back();
      continue;
    }
    if (c != '\\') {
      if (!hidden.back()) text.push_back(on_one_line(c));
      continue;
    }
    if (i + 1 >= size) break;
    const char next = rtf[i + 1];
    if (next == '\'' && i + 3 < size && hex_value(rtf[i + 2]) >= 0 && hex_value(rtf[i + 3]) >= 0) {
      if (!hidden.back()) text.push_back(static_cast<char>(hex_value(rtf[i + 2]) * 16 + hex_value(rtf[i + 3])));
      i += 3;
      continue;
    }
    if (!is_letter(next)) {
      // A control symbol: a non-breaking space, an optional hyphen that
      // shows nothing, a non-breaking hyphen, or an escaped character.
      i++;
      if (next == '*') hidden.back() = true;  // a destination the reader may skip
      if (hidden.back() || next == '-') continue;
      text.push_back(next == '~' ? ' ' : next == '_' ? '-' : on_one_line(next));
      continue;
    }
    std::size_t end = i + 1;
    while (end < size && is_letter(rtf[end])) end++;
    const std::string_view word = rtf.substr(i + 1, end - i - 1);
    const std::size_t number_start = end;
    if (end < size && rtf[end] == '-') end++;
    while (end < size && is_digit(rtf[end])) end++;
    const std::string_view number = rtf.substr(number_start, end - number_start);
    if (end < size && rtf[end] == ' ') end++;  // the delimiter belongs to the word
    i = end - 1;
    if (word == "v") {
      hidden.back() = number != "0";
    } else if (word == "footnote") {
      hidden.back() = true;
    } else if ((word == "line" || word == "par" || word == "tab") && !hidden.back()) {
      text.push_back(' ');
    }
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
