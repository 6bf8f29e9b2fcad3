// @node, @nwnode and @top: each node line opens a help topic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// What pointer defaulting keeps beside the reference list. It catches up with
// the list at each node line, so each reference is indexed once.
struct PointerDefaults {
  std::size_t indexed_count = 0;
  // For each target, the newest menu entry at each level: (level, index into reference_list).
  std::unordered_map<std::string, std::vector<std::pair<int, std::size_t>>> newest_menu_entry;
  // For a menu entry's index, where the Prev rule's walk over older references ends.
  std::unordered_map<std::size_t, std::size_t> prev_walk_end;
  // By source serial.
  std::unordered_map<unsigned, TopMenuSearch> top_menu_search;
};

void clear_pointer_defaults(PointerDefaults& defaults);

// The handler of @node and @nwnode.
void node_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
void top_handler(Converter& cv, HandlerPhase phase, Pos start, Pos end);
// Fills the three empty pointers of a node line from the section level that
// follows it (level, or -1) and from the menus read so far.
void default_node_pointers(Converter& cv, const std::string& name, int level, std::string& next,
                           std::string& prev, std::string& up);
