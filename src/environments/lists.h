// Lists and tables: the enumeration counter and the @item commands.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reader/handler.h"

struct Converter;

enum EnumerationKind { ENUMERATE_BY_NUMBER = 1, ENUMERATE_BY_LETTER = 2 };

// How many enclosing enumerations can wait for their counter to come back.
inline constexpr std::size_t kMaxSavedEnumerations = 99;

// Lives for the whole run: a later file continues what an earlier one left.
struct Enumeration {
  int enum_value = 1;  // the next label: a number, or a character code
  int enum_kind = ENUMERATE_BY_NUMBER;
  std::vector<std::pair<int, int>> enum_stack;  // saved (value, kind), newest at the back
  std::string enumerate_start;
  int in_itemx = 0;
};

// False, with "Enumeration stack overflow", when the counter could not be saved.
bool enum_push(Converter& cv, int value, int kind);
void enum_pop(Converter& cv);
void enum_emit_label(Converter& cv);
// The counter that enumerate_start asks for, pushed by the opening of an @enumerate.
bool enum_push_start(Converter& cv);

void itemize_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void enumerate_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void table_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void ftable_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void vtable_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void item_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void itemx_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
