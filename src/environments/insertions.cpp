#include "environments/insertions.h"

#include "converter.h"

// Placeholders until the block commands are built.
const char* insertion_type_pname(int) { return "Broken-Type in insertion_type_pname"; }
InsertionType insertion_type_from_name(std::string_view) { return bad_type; }
InsertionType innermost_insertion_type(const Converter&) { return bad_type; }
bool is_definition_type(int kind) { return kind >= INSERTION_DEFFN && kind <= INSERTION_DEFTP; }
void open_insertion(Converter&, InsertionType) {}
void close_insertion(Converter&, InsertionType) {}
void abandon_open_insertions(Converter&) {}

void clear_insertions(Converter& cv) {
  cv.insertions.open_insertions.clear();
  cv.insertions.open_insertion_count = 0;
}
