// A growable byte array for the paragraph buffer. Unlike std::string, whose
// members the standard library compiles out of line, every append here is
// inlined: put_char appends for each byte of the document. The storage is
// managed by hand so that an append is a capacity test and a copy, the
// growth alone being a call.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer& other) { append(other.data(), other.size()); }
  ByteBuffer& operator=(const ByteBuffer& other) {
    if (this != &other) {
      clear();
      append(other.data(), other.size());
    }
    return *this;
  }
  ByteBuffer(ByteBuffer&& other) noexcept { swap(other); }
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    ByteBuffer taken(std::move(other));
    swap(taken);
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char& operator[](std::size_t i) { return bytes_[i]; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  char back() const { return bytes_[size_ - 1]; }
  const char* data() const { return bytes_.get(); }
  char* begin() { return bytes_.get(); }
  char* end() { return bytes_.get() + size_; }

  void push_back(char c) {
    if (size_ == capacity_) grow(1);
    bytes_[size_++] = c;
  }
  void append(const char* text, std::size_t length) {
    if (length > capacity_ - size_) {
      grow_appending(text, length);
      return;
    }
    copy_bytes(bytes_.get() + size_, text, length);
    size_ += length;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  // Room for count more bytes at the end, for a writer that then keeps what
  // it wrote with keep_written. Growing moves the storage: text to be copied
  // in must not lie in it.
  char* make_room(std::size_t count) {
    if (count > capacity_ - size_) grow(count);
    return bytes_.get() + size_;
  }
  // The bytes written into the room up to written end the buffer.
  void keep_written(const char* written) { size_ = static_cast<std::size_t>(written - bytes_.get()); }
  // Whether text lies in the storage, where growing would move it.
  bool holds(const char* text) const {
    const std::less<const char*> before;
    return bytes_ != nullptr && !before(text, bytes_.get()) && before(text, bytes_.get() + capacity_);
  }
  void insert(std::size_t at, std::size_t count, char c) {
    if (count == 0) return;
    if (count > capacity_ - size_) grow(count);
    std::memmove(bytes_.get() + at + count, bytes_.get() + at, size_ - at);
    std::memset(bytes_.get() + at, c, count);
    size_ += count;
  }
  void erase(std::size_t at, std::size_t length) {
    std::memmove(bytes_.get() + at, bytes_.get() + at + length, size_ - at - length);
    size_ -= length;
  }
  // Replaces length bytes at at by count copies of c.
  void replace(std::size_t at, std::size_t length, std::size_t count, char c) {
    if (length == 0) return insert(at, count, c);
    std::memmove(bytes_.get() + at, bytes_.get() + at + length, size_ - at - length);
    size_ -= length;
    insert(at, count, c);
  }
  // A longer size is filled with zero bytes.
  void resize(std::size_t length) {
    if (length > size_) {
      if (length - size_ > capacity_ - size_) grow(length - size_);
      std::memset(bytes_.get() + size_, 0, length - size_);
    }
    size_ = length;
  }
  void clear() { size_ = 0; }  // keeps the storage for the next paragraph

  std::string_view view() const { return std::string_view(bytes_.get(), size_); }
  operator std::string_view() const { return view(); }
  std::string substr(std::size_t at, std::size_t length) const { return std::string(view().substr(at, length)); }
  bool ends_with(std::string_view tail) const { return view().ends_with(tail); }

 private:
  // Most appended texts are a word or a few: copied by two overlapping moves
  // of a fixed size, they cost no call.
  static void copy_bytes(char* to, const char* from, std::size_t length) {
    if (length >= 8 && length <= 16) {
      std::memcpy(to, from, 8);
      std::memcpy(to + length - 8, from + length - 8, 8);
    } else if (length >= 4 && length < 8) {
      std::memcpy(to, from, 4);
      std::memcpy(to + length - 4, from + length - 4, 4);
    } else if (length != 0) {
      std::memcpy(to, from, length);
    }
  }
  // Makes room for extra more bytes, at least doubling the storage so that
  // appends cost constant time on the whole.
  [[gnu::noinline]] void grow(std::size_t extra) { grow_appending(nullptr, 0, extra); }
  // The old storage goes only after the text is copied: it may lie in it.
  [[gnu::noinline]] void grow_appending(const char* text, std::size_t length, std::size_t extra = 0) {
    if (extra < length) extra = length;
    std::size_t capacity = capacity_ < 256 ? 256 : capacity_ * 2;
    if (capacity < size_ + extra) capacity = size_ + extra;
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
    if (length != 0) std::memcpy(bytes.get() + size_, text, length);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
    size_ += length;
  }
  void swap(ByteBuffer& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
