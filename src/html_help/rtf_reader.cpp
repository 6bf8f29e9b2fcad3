/*
 * Splits RTF into tokens while holding one buffer of input at a time. next() looks at bytes
 * through peek(), which calls fill() when the buffer is used up, so a control word or an escape
 * may straddle two reads. A token's views can point into the reader's own buffers, so use them
 * before the next call. read_group_text() and skip_group() loop over next() and count braces; they
 * move the same read position, so the caller goes on right after the group.
 */
#include "html_help/rtf_reader.h"

#include <algorithm>
#include <cstring>

#include "platform.h"

namespace {

constexpr std::size_t kPieceSize = 1 << 16;

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
int hex_value(int c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// The bytes that end a run of text: they start a token or are not text at all.
struct RunEnds {
  bool ends[256] = {};
  constexpr RunEnds() {
    for (unsigned char c : {'\\', '{', '}', '\n', '\r'}) ends[c] = true;
  }
};
constexpr RunEnds kRunEnds;

class ViewInput : public InputStream {
 public:
  explicit ViewInput(std::string_view text) : text_(text) {}
  long read(char* data, std::size_t size, int&) override {
    const std::size_t n = std::min(size, text_.size());
    std::memcpy(data, text_.data(), n);
    text_.remove_prefix(n);
    return static_cast<long>(n);
  }

 private:
  std::string_view text_;
};

}  // namespace

TextInput::TextInput(std::string_view text) : stream_(std::make_unique<ViewInput>(text)) {}
// Defined here, where InputStream is a complete type, as unique_ptr needs that to delete it.
TextInput::~TextInput() = default;
InputStream& TextInput::stream() { return *stream_; }

RtfReader::RtfReader(InputStream& input) : input_(input), buffer_(new char[kPieceSize]) {}

bool RtfReader::fill() {
  // Once a read gives nothing or fails, the input is not read again: next() keeps returning
  // RTF_END and error() keeps its value.
  if (at_end_) return false;
  at_ = end_ = 0;
  while (end_ == 0) {
    const long got = input_.read(buffer_.get(), kPieceSize, error_);
    if (got <= 0) {
      at_end_ = true;
      return false;
    }
    end_ = static_cast<std::size_t>(got);
  }
  return true;
}

RtfToken RtfReader::next() {
  RtfToken token;
  for (;;) {
    const int c = peek();
    if (c < 0) return token;
    if (c == '\n' || c == '\r') {
      // Line ends are not text in RTF.
      line_ += c == '\n';
      at_++;
      continue;
    }
    if (c == '{' || c == '}') {
      at_++;
      token.kind = c == '{' ? RTF_GROUP_OPEN : RTF_GROUP_CLOSE;
      return token;
    }
    if (c != '\\') break;
    at_++;
    const int d = peek();
    if (is_letter(d)) {
      std::size_t n = 0;
      for (int e = peek(); is_letter(e); e = peek()) {
        // Letters past the capacity are consumed but dropped, so the rest of a long name does not
        // turn into text.
        if (n < sizeof word_) word_[n++] = static_cast<char>(e);
        at_++;
      }
      token.kind = RTF_WORD;
      token.word = std::string_view(word_, n);
      bool negative = false;
      if (peek() == '-') {
        negative = true;
        at_++;
      }
      long value = 0;
      for (int e = peek(); is_digit(e); e = peek()) {
        token.has_number = true;
        // Further digits are dropped once the value has nine, so it stays at or below 999999999:
        // 12345678901 gives 123456789.
        if (value < 100000000) value = value * 10 + (e - '0');
        at_++;
      }
      token.number = static_cast<int>(negative ? -value : value);
      if (peek() == ' ') at_++;  // the delimiter belongs to the word
      return token;
    }
    if (d == '\'') {
      at_++;
      const int high = hex_value(peek());
      if (high >= 0) at_++;
      const int low = hex_value(peek());
      if (low >= 0) at_++;
      // For "\'e9" this is 14 * 16 + 9 = 233. A byte that is no hex digit is not consumed and
      // counts as 0.
      byte_ = static_cast<char>((high < 0 ? 0 : high) * 16 + (low < 0 ? 0 : low));
      token.kind = RTF_TEXT;
      token.text = std::string_view(&byte_, 1);
      return token;
    }
    if (d == '\\' || d == '{' || d == '}') {
      at_++;
      byte_ = static_cast<char>(d);
      token.kind = RTF_TEXT;
      token.text = std::string_view(&byte_, 1);
      return token;
    }
    if (d == '\n' || d == '\r') {
      // "\" before a line end is a paragraph's end.
      token.kind = RTF_WORD;
      // The line end itself stays unread, so the next call skips it and counts it in line_.
      token.word = "par";
      return token;
    }
    if (d < 0) return token;
    at_++;
    byte_ = static_cast<char>(d);
    token.kind = RTF_WORD;
    token.word = std::string_view(&byte_, 1);
    return token;
  }
  // A run of plain bytes, as far as this piece of the file goes.
  const std::size_t start = at_;
  // One stretch of text can thus arrive as several RTF_TEXT tokens, but none is empty: peek() has
  // just found a byte that ends no run.
  const char* const data = buffer_.get();
  std::size_t at = at_;
  while (at < end_ && !kRunEnds.ends[static_cast<unsigned char>(data[at])]) at++;
  at_ = at;
  token.kind = RTF_TEXT;
  token.text = std::string_view(buffer_.get() + start, at_ - start);
  return token;
}

void RtfReader::read_group_text(std::string& text) {
  // Starts at 1 for the "{" already read: on "a{\b b}c}" the depth goes to 2, 1 and 0, and "abc"
  // is appended.
  int depth = 1;
  while (depth > 0) {
    const RtfToken token = next();
    switch (token.kind) {
      case RTF_END: return;
      case RTF_GROUP_OPEN: depth++; break;
      case RTF_GROUP_CLOSE: depth--; break;
      case RTF_TEXT: text.append(token.text); break;
      case RTF_WORD:
        if (token.word == "tab" || token.word == "line") text += ' ';
        break;
    }
  }
}

void RtfReader::skip_group() {
  int depth = 1;
  while (depth > 0) {
    const RtfToken token = next();
    if (token.kind == RTF_END) return;
    if (token.kind == RTF_GROUP_OPEN) depth++;
    if (token.kind == RTF_GROUP_CLOSE) depth--;
  }
}
