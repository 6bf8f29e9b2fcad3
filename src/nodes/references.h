// Menus and cross references: the jumps of a document and the record of their targets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "name_hash.h"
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

  // The positions in reference_list of each target's records, ascending, so
  // that finding the references to a node costs no walk over all of them.
  // Records appended to the list by other means are taken in at the next
  // look-up: indexed_count says how many are in.
  NameMap<std::vector<std::size_t>> references_by_target;
  std::size_t indexed_count = 0;
};

// No record: what find_reference_to returns when it finds none.
inline constexpr long kNoReference = -1;

void clear_references(Converter& cv);
void add_reference(Converter& cv, std::string_view target, int line, ReferenceKind kind);
// The newest record at or before position from of reference_list (walking
// towards older records) whose target is name, or kNoReference. Pass the
// newest position (size - 1) to start at the head.
long find_reference_to(Converter& cv, std::string_view name, long from);
// The positions of all records whose target is name, oldest first.
const std::vector<std::size_t>& references_to(Converter& cv, std::string_view name);
const char* reference_kind_name(int kind);
// The reader calls these at every newline inside a menu. With record false
// the entry's node name is returned instead of recorded.
std::optional<std::string> read_menu_entry_node(Converter& cv, bool record);
void write_menu_entry(Converter& cv);
