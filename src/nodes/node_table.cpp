#include "nodes/node_table.h"

#include "converter.h"

void clear_node_table(Converter& cv) {
  cv.nodes.node_table.clear();
  cv.nodes.current_node_name.clear();
  cv.nodes.has_current_node = false;
  cv.nodes.top_encountered = false;
}

// Placeholders until nodes are built.
void normalize_node_name(std::string&) {}
NodeEntry* lookup_node(Converter&, std::string_view) { return nullptr; }
const NodeEntry* lookup_node(const Converter&, std::string_view) { return nullptr; }
