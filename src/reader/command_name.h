// The name of the command read last. Every command sets it, so it is copied
// once per "@": a name of up to kInlineCapacity bytes goes into a buffer of
// its own by a few word moves instead of a string assignment and a library
// copy; only a longer one, which the input may hold, goes to the heap.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class CommandName {
 public:
  static constexpr std::size_t kInlineCapacity = 32;

  CommandName() = default;
  CommandName& operator=(std::string_view name) {
    assign(name);
    return *this;
  }

  // Small enough to be copied in line wherever a name is set.
  [[gnu::always_inline]] void assign(std::string_view name) {
    const std::size_t size = name.size();
    if (size > kInlineCapacity) return assign_long(name);
    copy_short(inline_, name.data(), size);
    inline_[size] = '\0';
    size_ = size;
  }
  void assign(const char* name, std::size_t size) { assign(std::string_view(name, size)); }
  void clear() { assign(std::string_view()); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return size_ <= kInlineCapacity ? inline_ : long_.data(); }
  const char* c_str() const { return data(); }
  char operator[](std::size_t i) const { return data()[i]; }
  std::string_view view() const { return std::string_view(data(), size_); }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }

  friend bool operator==(const CommandName& name, std::string_view text) { return name.view() == text; }
  friend std::string operator+(std::string text, const CommandName& name) { return text.append(name.view()); }

 private:
  [[gnu::noinline]] void assign_long(std::string_view name) {
    long_.assign(name.data(), name.size());
    size_ = name.size();
  }
  // Copies size bytes, at most kInlineCapacity, by moves that may overlap and
  // read nothing outside the name.
  static void copy_short(char* to, const char* from, std::size_t size) {
    if (size >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  }

  std::size_t size_ = 0;
  char inline_[kInlineCapacity + 1] = {};
  std::string long_;  // a name longer than the inline buffer holds
};
