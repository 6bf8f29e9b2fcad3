// The node table: every node of the document, and the current node.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reader/handler.h"

struct Converter;

enum NodeFlags { NODE_PREV_REPORTED = 1, NODE_EXEMPT = 8, NODE_TOP = 16 };

struct NodeEntry {
  std::string name;  // never empty
  std::string next;  // an empty pointer stands for none
  std::string prev;
  std::string up;
  const std::string* file_name = nullptr;  // node_file_name when the node was defined
  int line = 0;
  int reference_count = 0;
  int flags = 0;
};

struct NodeTable {
  std::vector<NodeEntry> node_table;  // in document order
  std::string current_node_name;
  bool has_current_node = false;
  bool top_encountered = false;
  int current_section_level = 0;  // lives for the whole run
};

void clear_node_table(Converter& cv);
// "@@" pairs become "@"; "Top" in any case becomes "Top".
void normalize_node_name(std::string& name);
// The newest node of that name, or null.
NodeEntry* lookup_node(Converter& cv, std::string_view name);
const NodeEntry* lookup_node(const Converter& cv, std::string_view name);
