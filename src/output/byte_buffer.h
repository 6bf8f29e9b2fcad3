// A growable byte array for the paragraph buffer. Unlike std::string, whose
// members the standard library compiles out of line, every append here is
// inlined: put_char appends for each byte of the document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ByteBuffer {
 public:
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  char& operator[](std::size_t i) { return bytes_[i]; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  char back() const { return bytes_.back(); }
  const char* data() const { return bytes_.data(); }
  char* begin() { return bytes_.data(); }
  char* end() { return bytes_.data() + bytes_.size(); }

  void push_back(char c) { bytes_.push_back(c); }
  void append(const char* text, std::size_t length) { bytes_.insert(bytes_.end(), text, text + length); }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void insert(std::size_t at, std::size_t count, char c) {
    bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(at), count, c);
  }
  // Replaces length bytes at at by count copies of c.
  void replace(std::size_t at, std::size_t length, std::size_t count, char c) {
    auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(at);
    bytes_.erase(first, first + static_cast<std::ptrdiff_t>(length));
    insert(at, count, c);
  }
  void resize(std::size_t length) { bytes_.resize(length); }
  void clear() { bytes_.clear(); }  // keeps the storage for the next paragraph

  std::string_view view() const { return std::string_view(bytes_.data(), bytes_.size()); }
  operator std::string_view() const { return view(); }
  std::string substr(std::size_t at, std::size_t length) const { return std::string(view().substr(at, length)); }
  bool ends_with(std::string_view tail) const { return view().ends_with(tail); }

 private:
  std::vector<char> bytes_;
};
