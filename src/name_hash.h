// Hashing for the tables looked up by name (commands, macros, nodes): an
// inline FNV-1a, cheaper for short names than the library's hash, and
// transparent, so that a string_view finds a std::string key without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A hash of a name taken eight bytes a step, for the longer names of nodes:
// each step mixes one word, and the last partial word is read as the last
// eight bytes of the name (or, for a name under eight bytes, as two or three
// overlapping loads), so that no byte-wise tail loop is left.
inline std::uint64_t hash_name_by_words(std::string_view name) {
  const char* p = name.data();
  std::size_t n = name.size();
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  std::uint64_t hash = n * kMultiplier;
  auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 32;
  };
  auto load64 = [](const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  if (n >= 8) {
    const char* const last = p + n - 8;
    for (; p < last; p += 8) mix(load64(p));
    mix(load64(last));
  } else if (n >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + n - 4, sizeof high);
    mix(low | (static_cast<std::uint64_t>(high) << 32));
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
    mix(byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16));
  }
  hash *= kMultiplier;
  return hash ^ (hash >> 29);
}
