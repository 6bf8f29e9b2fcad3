#include "nodes/node_table.h"

#include "converter.h"
#include "reader/scanning.h"

void clear_node_table(Converter& cv) {
  NodeTable& nodes = cv.nodes;
  nodes.node_table.clear();
  nodes.newest_by_name.clear();
  nodes.top_node_index = -1;
  nodes.titled_node = -1;
  nodes.current_node_name.clear();
  nodes.has_current_node = false;
  nodes.top_encountered = false;
  clear_pointer_defaults(nodes.pointer_defaults);
}

bool is_top_name(std::string_view text) {
  if (text.size() != 3) return false;
  return (text[0] | 0x20) == 't' && (text[1] | 0x20) == 'o' && (text[2] | 0x20) == 'p';
}

void normalize_node_name(std::string& name) {
  if (name.find('@') != std::string::npos) name = unquote_at_signs(name);
  if (is_top_name(name)) name = "Top";
}

std::string unquote_at_signs(std::string_view name) {
  if (name.find('@') == std::string_view::npos) return std::string(name);
  // One pass: each "@@" is kept as its second "@", so "@@@@" gives "@@".
  std::string out;
  out.reserve(name.size());
  for (std::size_t in = 0; in < name.size(); in++) {
    if (name[in] == '@' && in + 1 < name.size() && name[in + 1] == '@') in++;
    out += name[in];
  }
  return out;
}

NodeEntry* lookup_node(Converter& cv, std::string_view name) {
  const NodeEntry* entry = lookup_node(static_cast<const Converter&>(cv), name);
  return const_cast<NodeEntry*>(entry);
}

const NodeEntry* lookup_node(const Converter& cv, std::string_view name) {
  const NodeTable& nodes = cv.nodes;
  auto found = nodes.newest_by_name.find(name);
  if (found == nodes.newest_by_name.end()) return nullptr;
  return &nodes.node_table[found->second];
}

std::string read_node_argument(Converter& cv) {
  std::string argument;
  read_up_to_in_line(cv, ",", argument);
  Input& in = cv.input;
  if (in.pos < in.len && in.text[in.pos] == ',') in.pos++;
  trim_blanks(argument);
  normalize_node_name(argument);
  return argument;
}

void add_node(Converter& cv, std::string name, std::string prev, std::string next, std::string up,
              int line, bool exempt) {
  NodeTable& nodes = cv.nodes;
  if (cv.settings.validation_enabled) {
    if (const NodeEntry* first = lookup_node(cv, name)) {
      report_located_error(cv, "Node `%s' multiply defined (%d is first definition)", name.c_str(),
                           first->line);
      return;
    }
  }
  nodes.current_node_name = name;
  nodes.has_current_node = true;
  nodes.newest_by_name[name] = nodes.node_table.size();
  int flags = exempt ? NODE_EXEMPT : 0;
  if (cv.footnotes.writing_footnote_node > 0) flags |= NODE_FOOTNOTES;
  NodeEntry& entry = nodes.node_table.emplace_back();
  entry.name = std::move(name);
  entry.next = std::move(next);
  entry.prev = std::move(prev);
  entry.up = std::move(up);
  entry.file_name = cv.input.node_file_name;
  entry.line = line;
  entry.flags = flags;
}
