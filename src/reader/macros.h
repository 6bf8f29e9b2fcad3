// One-line macros: @macro NAME TEXT makes @NAME stand for TEXT.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "name_hash.h"
#include "reader/handler.h"

struct Converter;

struct MacroDef {
  std::string name;
  std::string body;
  std::string file;
  int line = 0;
};

// How many macro names there are of each first byte and length: every
// command is looked up as a macro first, and most find no macro of their
// shape without hashing their name. The test reads one bit of a table small
// enough to stay in the cache; the counts are needed only when a macro comes
// or goes.
class MacroShapes {
 public:
  void add(std::string_view name) {
    const Shape s = shape(name);
    if (counts_[s.first * kLengths + s.length]++ == 0) present_[s.first] |= bit(s.length);
  }
  void remove(std::string_view name) {
    const Shape s = shape(name);
    if (--counts_[s.first * kLengths + s.length] == 0) present_[s.first] &= ~bit(s.length);
  }
  bool may_hold(std::string_view name) const {
    const Shape s = shape(name);
    return (present_[s.first] & bit(s.length)) != 0;
  }

 private:
  static constexpr std::size_t kLengths = 64;  // the longer names share the last length
  struct Shape {
    std::size_t first;
    std::size_t length;
  };
  static Shape shape(std::string_view name) {
    const std::size_t first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    return Shape{first, std::min(name.size(), kLengths - 1)};
  }
  static std::uint64_t bit(std::size_t length) { return std::uint64_t{1} << length; }
  std::array<std::uint64_t, 256> present_{};  // for each first byte, a bit for each length with a macro
  std::vector<unsigned> counts_ = std::vector<unsigned>(256 * kLengths);
};

struct Macros {
  std::list<MacroDef> macro_table;  // in order of first definition
  NameViewMap<std::list<MacroDef>::iterator> by_name;
  MacroShapes shapes;  // of the names in by_name
};

MacroDef* lookup_macro(Converter& cv, std::string_view name);
// The same, with the shape test in line: most commands are no macro.
inline MacroDef* find_macro(Macros& macros, std::string_view name) {
  if (!macros.shapes.may_hold(name)) return nullptr;
  auto found = macros.by_name.find(name);
  return found == macros.by_name.end() ? nullptr : &*found->second;
}
void store_macro(Converter& cv, const std::string& name, const std::string& body,
                 const std::string& file, int line);
// Removes a macro; false when there is none of that name.
bool forget_macro(Converter& cv, std::string_view name);
void run_macro(Converter& cv, const MacroDef& macro);

void macro_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void unmacro_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
