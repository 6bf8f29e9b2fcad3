// One-line macros: @macro NAME TEXT makes @NAME stand for TEXT.
#pragma once

#include <algorithm>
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
// shape without hashing their name.
class MacroShapes {
 public:
  void add(std::string_view name) { counts_[shape(name)]++; }
  void remove(std::string_view name) { counts_[shape(name)]--; }
  bool may_hold(std::string_view name) const { return counts_[shape(name)] != 0; }

 private:
  static constexpr std::size_t kLengths = 64;
  static std::size_t shape(std::string_view name) {
    const std::size_t first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    return first * kLengths + std::min(name.size(), kLengths - 1);
  }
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
