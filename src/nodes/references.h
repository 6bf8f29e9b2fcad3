// Menus and cross references: the jumps of a document and the record of their targets.
#pragma once

#include <vector>

struct Converter;

struct References {
  int menu_depth = 0;  // above 0 while a @menu is open
};

void clear_references(Converter& cv);
// The reader calls these at every newline inside a menu.
void read_menu_entry_node(Converter& cv, bool record);
void write_menu_entry(Converter& cv);
