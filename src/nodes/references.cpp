#include "nodes/references.h"

#include "converter.h"

void clear_references(Converter& cv) { cv.references.reference_list.clear(); }

// Placeholders until menus and cross references are built.
void add_reference(Converter&, const std::string&, int, ReferenceKind) {}
const char* reference_kind_name(int) { return "Internal-bad-reference-type"; }
std::optional<std::string> read_menu_entry_node(Converter&, bool) { return std::nullopt; }
void write_menu_entry(Converter&) {}
