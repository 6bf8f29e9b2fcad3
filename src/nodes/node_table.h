// The node table: every node of the document, and the current node.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nodes/node_command.h"
#include "nodes/node_names.h"
#include "reader/handler.h"

struct Converter;

// NODE_FOOTNOTES marks the node that a separate footnote topic opens.
enum NodeFlags { NODE_PREV_REPORTED = 1, NODE_EXEMPT = 8, NODE_TOP = 16, NODE_FOOTNOTES = 32 };

// The name and the pointers are kept names (NodeTable::names): a pointer of
// kNone stands for none.
struct NodeEntry {
  std::string_view name;  // never empty; its bytes are followed by a zero byte
  NameId name_id = NameId::kNone;
  NameId next = NameId::kNone;
  NameId prev = NameId::kNone;
  NameId up = NameId::kNone;
  const std::string* file_name = nullptr;  // node_file_name when the node was defined
  int line = 0;
  int reference_count = 0;
  int flags = 0;
  // The topic's title as plain text, kept only for the files beside the RTF file.
  std::string title;
  bool has_title = false;
};

struct NodeTable {
  std::vector<NodeEntry> node_table;  // in document order
  // The names of the file's nodes and of its references' targets. Each
  // name's record holds its newest entry in node_table: with validation off
  // a name may stand several times, and the newest wins.
  NodeNames names;
  // The entry that holds the file's first @top, or -1.
  long top_node_index = -1;
  // The entry whose topic header was written last, while its title is still
  // to come; -1 when that header recorded no node.
  long titled_node = -1;
  std::string current_node_name;
  bool has_current_node = false;
  // The id current_node_name had when it was last asked for, and that name:
  // the id is taken again only while the name is the same, as others may set
  // the name.
  NameId current_node_id = NameId::kNone;
  std::string current_node_id_name;
  bool top_encountered = false;
  int current_section_level = 0;  // lives for the whole run
  int section_level_offset = 0;   // @raisesections/@lowersections; lives for the whole run
  PointerDefaults pointer_defaults;  // what pointer defaulting remembers of the file
  std::string argument;              // room for the node line's arguments, reused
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
NodeEntry* lookup_node(Converter& cv, NameId name);
const NodeEntry* lookup_node(const Converter& cv, NameId name);
// A name as kept (followed by a zero byte), and the id that keeps it.
std::string_view name_of(const Converter& cv, NameId id);
NameId intern_name(Converter& cv, std::string_view name);
// The id of current_node_name; kNone before the first node.
NameId current_node_id(Converter& cv);
// One comma-separated argument of a node line, trimmed and normalised.
std::string read_node_argument(Converter& cv);
// The same, kept as a name.
NameId read_node_argument_name(Converter& cv);
// Records a node and makes it current; a duplicate name (validation on) is refused with an error.
// Pointers of kNone (or empty) stand for none.
void add_node(Converter& cv, NameId name, NameId prev, NameId next, NameId up, int line, bool exempt);
void add_node(Converter& cv, std::string_view name, std::string_view prev, std::string_view next,
              std::string_view up, int line, bool exempt);
// True when text is "Top" in any mix of cases.
bool is_top_name(std::string_view text);
