// Menus and cross references: the jumps of a document and the record of their targets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reader/handler.h"

struct Converter;

enum ReferenceKind { MENU_REFERENCE = 0, FOLLOWED_REFERENCE = 1 };

struct NodeReference {
  std::string target;           // empty when there is none
  std::string containing_node;  // current_node_name when recorded, empty before the first node
  int line = 0;
  int level = 0;  // current_section_level when recorded
  const std::string* file_name = nullptr;
  ReferenceKind kind = MENU_REFERENCE;
};

struct References {
  // Every menu entry and cross reference of the file, oldest first: walking
  // it backwards is the newest-first walk, and the record after a reference
  // is the one made next in the document.
  std::vector<NodeReference> reference_list;
  int menu_depth = 0;  // above 0 while a @menu is open
};

void clear_references(Converter& cv);
void add_reference(Converter& cv, const std::string& target, int line, ReferenceKind kind);
const char* reference_kind_name(int kind);
// The reader calls these at every newline inside a menu. With record false
// the entry's node name is returned instead of recorded.
std::optional<std::string> read_menu_entry_node(Converter& cv, bool record);
void write_menu_entry(Converter& cv);
