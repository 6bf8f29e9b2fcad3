// A file's text as read: bytes in storage that is never cleared before the
// read fills it, since clearing megabytes only to overwrite them costs time.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class SourceText {
 public:
  const char* data() const { return bytes_.get(); }
  char* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {bytes_.get(), size_}; }

  // Room for at least capacity bytes, the bytes held kept; the new ones are unset.
  void reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  // The first size bytes are the text; they must be within the capacity.
  void set_size(std::size_t size) { size_ = size; }
  void assign(std::string_view text) {
    size_ = 0;
    reserve(text.size() + 1);
    if (!text.empty()) std::memcpy(bytes_.get(), text.data(), text.size());
    size_ = text.size();
  }
  void push_back(char byte) {
    if (size_ == capacity_) reserve(capacity_ < 16 ? 16 : capacity_ * 2);
    bytes_[size_++] = byte;
  }
  // Gives the storage back, as a refused file keeps nothing.
  void release() {
    bytes_.reset();
    size_ = capacity_ = 0;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
