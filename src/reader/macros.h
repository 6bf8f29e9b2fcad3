// One-line macros: @macro NAME TEXT makes @NAME stand for TEXT.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "name_hash.h"
#include "reader/handler.h"

struct Converter;

struct MacroDef {
  std::string name;
  std::string body;
  std::string file;
  int line = 0;
};

struct Macros {
  std::list<MacroDef> macro_table;  // in order of first definition
  NameViewMap<std::list<MacroDef>::iterator> by_name;
};

MacroDef* lookup_macro(Converter& cv, std::string_view name);
void store_macro(Converter& cv, const std::string& name, const std::string& body,
                 const std::string& file, int line);
// Removes a macro; false when there is none of that name.
bool forget_macro(Converter& cv, std::string_view name);
void run_macro(Converter& cv, const MacroDef& macro);

void macro_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void unmacro_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
