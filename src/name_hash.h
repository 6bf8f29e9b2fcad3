// Hashing for the tables looked up by name (commands, macros, nodes): an
// inline FNV-1a, cheaper for short names than the library's hash, and
// transparent, so that a string_view finds a std::string key without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct NameHash {
  using is_transparent = void;
  // Deliberately not noexcept: the standard library then keeps each key's
  // hash beside it, and a lookup walks its bucket without hashing every key
  // it passes again.
  std::size_t operator()(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : name) {
      hash ^= c;
      hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
  }
};

struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

// A table keyed by names it owns, found by any view of a name.
template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, NameEqual>;

// A table keyed by names that live elsewhere.
template <typename Value>
using NameViewMap = std::unordered_map<std::string_view, Value, NameHash, NameEqual>;
