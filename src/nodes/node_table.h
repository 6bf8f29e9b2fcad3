// The node table: every node of the document, and the current node.
#pragma once

#include <string>
#include <vector>

struct Converter;

struct NodeEntry {
  std::string name;
  std::string next;
  std::string prev;
  std::string up;
  const std::string* file_name = nullptr;
  int line = 0;
  int flags = 0;
};

struct NodeTable {
  std::vector<NodeEntry> node_table;  // in document order
  std::string current_node_name;
  bool has_current_node = false;
  bool top_encountered = false;
};

void clear_node_table(Converter& cv);
