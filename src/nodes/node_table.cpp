#include "nodes/node_table.h"

#include "converter.h"

void clear_node_table(Converter& cv) {
  cv.nodes.node_table.clear();
  cv.nodes.current_node_name.clear();
  cv.nodes.has_current_node = false;
  cv.nodes.top_encountered = false;
}
