// The node table: every node of the document, and the current node.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "name_hash.h"
#include "nodes/node_command.h"
#include "reader/handler.h"

struct Converter;

// NODE_FOOTNOTES marks the node that a separate footnote topic opens.
enum NodeFlags { NODE_PREV_REPORTED = 1, NODE_EXEMPT = 8, NODE_TOP = 16, NODE_FOOTNOTES = 32 };

struct NodeEntry {
  std::string name;  // never empty
  std::string next;  // an empty pointer stands for none
  std::string prev;
  std::string up;
  const std::string* file_name = nullptr;  // node_file_name when the node was defined
  int line = 0;
  int reference_count = 0;
  int flags = 0;
  // The topic's title as plain text, kept only for the files beside the RTF file.
  std::string title;
  bool has_title = false;
};

// Node names run longer than command names: the library's hash, which takes
// eight bytes a step, costs less on them than the byte-wise one. Transparent,
// so that a view finds a name without a copy.
struct NodeNameHash {
  using is_transparent = void;
  // Not noexcept, as NameHash: each key's hash is kept beside it.
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct NodeTable {
  std::vector<NodeEntry> node_table;  // in document order
  // Each name's newest entry in node_table: with validation off a name may
  // stand several times, and the newest wins.
  std::unordered_map<std::string, std::size_t, NodeNameHash, NameEqual> newest_by_name;
  // The entry that holds the file's first @top, or -1.
  long top_node_index = -1;
  // The entry whose topic header was written last, while its title is still
  // to come; -1 when that header recorded no node.
  long titled_node = -1;
  std::string current_node_name;
  bool has_current_node = false;
  bool top_encountered = false;
  int current_section_level = 0;  // lives for the whole run
  int section_level_offset = 0;   // @raisesections/@lowersections; lives for the whole run
  PointerDefaults pointer_defaults;  // what pointer defaulting remembers of the file
};

void clear_node_table(Converter& cv);
// "@@" pairs become "@"; "Top" in any case becomes "Top".
void normalize_node_name(std::string& name);
// "@@" pairs become "@", nothing else changes: a jump written from a name as
// typed gets the context string of the node it names.
std::string unquote_at_signs(std::string_view name);
// The newest node of that name, or null.
NodeEntry* lookup_node(Converter& cv, std::string_view name);
const NodeEntry* lookup_node(const Converter& cv, std::string_view name);
// One comma-separated argument of a node line, trimmed and normalised.
std::string read_node_argument(Converter& cv);
// Records a node and makes it current; a duplicate name (validation on) is refused with an error.
// Empty pointers stand for none.
void add_node(Converter& cv, std::string name, std::string prev, std::string next, std::string up,
              int line, bool exempt);
// True when text is "Top" in any mix of cases.
bool is_top_name(std::string_view text);
