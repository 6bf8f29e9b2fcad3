#include "nodes/references.h"

#include "converter.h"

// The record of references comes with menus and cross references.
void clear_references(Converter&) {}

// Menu entries become jumps once menus are built; until then they are plain text.
void read_menu_entry_node(Converter&, bool) {}
void write_menu_entry(Converter&) {}
