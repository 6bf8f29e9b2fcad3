/*
 * Reads the arguments of node lines, records nodes and finds them again by name. An argument is
 * cut at its comma, trimmed and normalised, and can then be kept in the shared names and passed on
 * as an id. add_node appends to node_table and stores the entry's position in the name's record,
 * where lookup_node reads it without a search. The names are shared with the references, so
 * clearing the nodes drops them only when no reference is left.
 */
#include "nodes/node_table.h"

#include "converter.h"
#include "reader/scanning.h"

void clear_node_table(Converter& cv) {
  NodeTable& nodes = cv.nodes;
  // Emptied before the choice below, because clear_references tests this table in the same way:
  // whichever of the two runs second finds the other's list empty and drops the names.
  nodes.node_table.clear();
  // The names stay while references hold them; their records forget the nodes.
  if (cv.references.reference_list.empty()) {
    nodes.names.clear();
    nodes.current_node_id = NameId::kNone;
    nodes.current_node_id_name.clear();
  } else {
    nodes.names.for_each_record([](NameId, NameRecord& record) { record.newest_node = kNoPosition; });
  }
  // The section level and its offset are not reset here, as they live for the whole run.
  nodes.top_node_index = -1;
  nodes.titled_node = -1;
  nodes.current_node_name.clear();
  nodes.has_current_node = false;
  nodes.current_node_id = NameId::kNone;
  nodes.current_node_id_name.clear();
  nodes.top_encountered = false;
  clear_pointer_defaults(nodes.pointer_defaults);
}

bool is_top_name(std::string_view text) {
  if (text.size() != 3) return false;
  // Setting bit 0x20 turns an ASCII capital into its small letter ('T' 0x54 becomes 0x74), and no
  // other byte is turned into these three letters.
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
    // Skipping the first of a pair leaves the second to be copied, and the loop then steps past
    // it. "@@@" gives "@@": one from the pair, one from the lone sign at the end.
    if (name[in] == '@' && in + 1 < name.size() && name[in + 1] == '@') in++;
    out += name[in];
  }
  return out;
}

std::string_view name_of(const Converter& cv, NameId id) { return cv.nodes.names.name(id); }

NameId intern_name(Converter& cv, std::string_view name) { return cv.nodes.names.intern(name); }

NameId current_node_id(Converter& cv) {
  NodeTable& nodes = cv.nodes;
  if (!nodes.has_current_node) return NameId::kNone;
  // The name is interned again only when it differs from the one the cached id was taken for. This
  // may add a name, which is why the converter is not const.
  if (nodes.current_node_name != nodes.current_node_id_name) {
    nodes.current_node_id = nodes.names.intern(nodes.current_node_name);
    nodes.current_node_id_name = nodes.current_node_name;
  }
  return nodes.current_node_id;
}

NodeEntry* lookup_node(Converter& cv, NameId name) {
  // The cast picks the const overload; without it this function would call itself.
  const NodeEntry* entry = lookup_node(static_cast<const Converter&>(cv), name);
  return const_cast<NodeEntry*>(entry);
}

const NodeEntry* lookup_node(const Converter& cv, NameId name) {
  const NodeTable& nodes = cv.nodes;
  const std::uint32_t newest = nodes.names.record(name).newest_node;
  // The pointer goes into a vector, so it holds only until the next node is added.
  return newest == kNoPosition ? nullptr : &nodes.node_table[newest];
}

NodeEntry* lookup_node(Converter& cv, std::string_view name) {
  const NodeEntry* entry = lookup_node(static_cast<const Converter&>(cv), name);
  return const_cast<NodeEntry*>(entry);
}

const NodeEntry* lookup_node(const Converter& cv, std::string_view name) {
  // A name never kept gives kNone, so the empty name's record is read; that gives null because no
  // node has an empty name.
  return lookup_node(cv, cv.nodes.names.find(name));
}

namespace {

// Reads the argument into the node table's room for it.
const std::string& read_node_argument_into_room(Converter& cv) {
  std::string& argument = cv.nodes.argument;
  read_up_to_in_line(cv, ",", argument);
  Input& in = cv.input;
  // Only a comma is consumed. At a line's end the position stays put, so further reads on that
  // line give empty arguments.
  if (in.pos < in.len && in.text[in.pos] == ',') in.pos++;
  trim_blanks(argument);
  normalize_node_name(argument);
  return argument;
}

}  // namespace

// Returns a copy, since the next argument read overwrites the shared room.
std::string read_node_argument(Converter& cv) { return read_node_argument_into_room(cv); }

NameId read_node_argument_name(Converter& cv) { return intern_name(cv, read_node_argument_into_room(cv)); }

void add_node(Converter& cv, NameId name, NameId prev, NameId next, NameId up, int line, bool exempt) {
  NodeTable& nodes = cv.nodes;
  NameRecord& record = nodes.names.record(name);
  if (cv.settings.validation_enabled && record.newest_node != kNoPosition) {
    report_located_error(cv, "Node `%s' multiply defined (%d is first definition)", nodes.names.c_str(name),
                         nodes.node_table[record.newest_node].line);
    // Returns before anything is changed, so the earlier node stays current and the first
    // definition is still the one found.
    return;
  }
  nodes.current_node_name.assign(record.name);
  nodes.has_current_node = true;
  nodes.current_node_id = name;
  nodes.current_node_id_name.assign(record.name);
  // Taken before the entry is appended, so the size is the position it will get.
  record.newest_node = static_cast<std::uint32_t>(nodes.node_table.size());
  int flags = exempt ? NODE_EXEMPT : 0;
  if (cv.footnotes.writing_footnote_node > 0) flags |= NODE_FOOTNOTES;
  NodeEntry& entry = nodes.node_table.emplace_back();
  // A view of the kept bytes, not a copy: it stays good while the table grows, but not past a
  // clearing of the names.
  entry.name = record.name;
  entry.name_id = name;
  entry.next = next;
  entry.prev = prev;
  entry.up = up;
  entry.file_name = cv.input.node_file_name;
  entry.line = line;
  entry.flags = flags;
}

void add_node(Converter& cv, std::string_view name, std::string_view prev, std::string_view next,
              std::string_view up, int line, bool exempt) {
  NodeNames& names = cv.nodes.names;
  // The pointers' names are kept even if the node is then refused. The order in which the four are
  // interned is unspecified, so nothing may depend on which gets the lower id.
  add_node(cv, names.intern(name), names.intern(prev), names.intern(next), names.intern(up), line, exempt);
}
