// The index that finds a built-in command by its name without walking the
// table: an open-addressed table of row numbers, built from the command table
// as the program is compiled. Names are unique, so it finds what a walk in
// stored order would.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "reader/handler.h"

// A name of up to sixteen bytes is told by two words that overlap: its first
// and last eight bytes, or four when it is shorter than eight, or its bytes
// themselves when shorter than four. Longer names are compared whole too.
struct NameWords {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
};

// The word of n bytes at p, as a load of them gives it.
constexpr std::uint64_t word_at(const char* p, std::size_t n) {
  if (!std::is_constant_evaluated()) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, n);
    return word;
  }
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < n; i++) {
    const std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << shift;
  }
  return word;
}

constexpr NameWords words_of(const char* p, std::size_t size) {
  if (size >= 8) return NameWords{word_at(p, 8), word_at(p + size - 8, 8)};
  if (size >= 4) return NameWords{word_at(p, 4), word_at(p + size - 4, 4)};
  if (size == 0) return NameWords{};
  // The first, middle and last bytes are all the bytes of a name of one to
  // three; read so, it takes no loop.
  const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
  const std::size_t middle = size / 2;
  return NameWords{byte(0) | byte(middle) << (8 * middle) | byte(size - 1) << (8 * (size - 1)), 0};
}

// The multiplier that gives every built-in name of up to sixteen bytes a slot
// of its own, so that each is found at the first probe. It was found by
// tools/search_command_multiplier.cpp; a test says when a change of the table
// needs a new one (until then the index stays correct, a probe or two slower).
inline constexpr std::uint64_t kSlotMultiplier = 0xB8D9D965A4D2EBB3ULL;

class CommandIndex {
 public:
  static constexpr unsigned kSlotBits = 11;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::size_t kMaxRows = 255;  // a slot holds a row's number plus one in a byte
  // Up to this size a name is told whole by its two words.
  static constexpr std::size_t kShortNameLimit = 16;

  // A name's slot, from its words alone: a name of another size with the same
  // words is told apart by the row's compare.
  static constexpr std::size_t slot_of(NameWords words, std::uint64_t multiplier = kSlotMultiplier) {
    const std::uint64_t key = words.head ^ (words.tail >> 3);
    return static_cast<std::size_t>((key * multiplier) >> (64 - kSlotBits));
  }

  // The first count rows of table, each name placed at its slot or the next free one.
  constexpr CommandIndex(const CommandEntry* table, std::size_t count) : table_(table) {
    for (std::size_t row = 0; row < count; row++) {
      const std::string_view name(table[row].name);
      const NameWords words = words_of(name.data(), name.size());
      rows_[row] = Row{words, name.size()};
      std::size_t slot = slot_of(words);
      while (slots_[slot] != 0) slot = (slot + 1) & kMask;
      slots_[slot] = static_cast<std::uint8_t>(row + 1);
    }
  }

  static bool is_short(std::size_t size) { return size - 1 < kShortNameLimit; }

  // A name of one to kShortNameLimit bytes.
  const CommandEntry* find_short(std::string_view name) const {
    const std::size_t size = name.size();
    const NameWords words = words_of(name.data(), size);
    for (std::size_t slot = slot_of(words);; slot = (slot + 1) & kMask) {
      const std::size_t row = slots_[slot];
      if (row == 0) return nullptr;
      const Row& candidate = rows_[row - 1];
      if (candidate.words.head == words.head && candidate.words.tail == words.tail && candidate.size == size) {
        return &table_[row - 1];
      }
    }
  }

  // Any other name, longer or empty, which few commands have: compared in full.
  const CommandEntry* find_long(std::string_view name) const {
    if (name.empty()) return nullptr;
    const NameWords words = words_of(name.data(), name.size());
    for (std::size_t slot = slot_of(words);; slot = (slot + 1) & kMask) {
      const std::size_t row = slots_[slot];
      if (row == 0) return nullptr;
      const CommandEntry& entry = table_[row - 1];
      if (rows_[row - 1].size == name.size() && name == entry.name) return &entry;
    }
  }

 private:
  static constexpr std::size_t kMask = kSlots - 1;
  struct Row {
    NameWords words;
    std::size_t size = 0;
  };

  const CommandEntry* table_;
  std::array<Row, kMaxRows> rows_{};  // by row number: the name's words and size
  std::array<std::uint8_t, kSlots> slots_{};  // a row's number plus one; zero for an empty slot
};

// Whether multiplier gives each name of up to kShortNameLimit bytes among the
// first count rows of table a slot that no other of them has.
bool gives_each_short_name_its_own_slot(const CommandEntry* table, std::size_t count, std::uint64_t multiplier);
