// @node, @nwnode and @top: each node line opens a help topic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "nodes/node_names.h"
#include "reader/handler.h"

struct Converter;

// Where a source's next menu and its first entry stand, remembered so that
// many Top node lines do not each scan the rest of the source again.
struct TopMenuSearch {
  long menu_searched_from = -1;  // the first "\n@menu" at or after here is menu_pos
  long menu_pos = -1;            // -1: none
  long entry_searched_from = -1;
  long entry_pos = -1;
  long entry_read_at = -1;  // where entry_name was read
  std::optional<std::string> entry_name;
};

// What pointer defaulting keeps of the file beside the references (which
// keep the newest menu entry naming each node at each level).
struct PointerDefaults {
  // By source serial.
  std::unordered_map<unsigned, TopMenuSearch> top_menu_search;
};

void clear_pointer_defaults(PointerDefaults& defaults);

// The handler of @node and @nwnode.
void node_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void top_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Fills the three empty pointers of a node line from the section level that
// follows it (level, or -1) and from the menus read so far.
void default_node_pointers(Converter& cv, NameId name, int level, NameId& next, NameId& prev, NameId& up);
