// Menus and cross references: the jumps of a document and the record of their targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodes/node_names.h"
#include "reader/handler.h"

struct Converter;

enum ReferenceKind { MENU_REFERENCE = 0, FOLLOWED_REFERENCE = 1 };

// What a cross reference's target is until resolve_reference_targets.
inline constexpr NameId kPendingTarget = static_cast<NameId>(UINT32_MAX);

// Names are kept names (NodeTable::names).
struct NodeReference {
  NameId target = NameId::kNone;           // kNone when there is none; may be kPendingTarget
  NameId containing_node = NameId::kNone;  // the current node when recorded, kNone before the first node
  int line = 0;
  int level = 0;  // current_section_level when recorded
  const std::string* file_name = nullptr;
  ReferenceKind kind = MENU_REFERENCE;
  // The record before this one with the same target, or kNoPosition (once
  // the chains are made: see chain_references_by_target).
  std::uint32_t older_to_same_target = kNoPosition;
  // For a menu entry: where the walk from it over the older cross references
  // of its level ends, which pointer defaulting asks for (see node_command).
  std::uint32_t prev_walk_end = 0;
};

// The newest menu entry naming a target at one level; a target's entries
// are chained from its name's record.
struct MenuEntryAtLevel {
  int level = 0;
  std::uint32_t reference = 0;           // in reference_list
  std::uint32_t other_level = kNoPosition;  // the next of the chain
};

struct References {
  // Every menu entry and cross reference of the file, oldest first: walking
  // it backwards is the newest-first walk, and the record after a reference
  // is the one made next in the document.
  std::vector<NodeReference> reference_list;
  int menu_depth = 0;  // above 0 while a @menu is open
  std::vector<MenuEntryAtLevel> menu_entry_levels;

  // A cross reference's target is kept as text, and looked up with all the
  // others when something first asks for it: found in one pass, the look-ups
  // overlap their cache misses instead of each waiting for its own in the
  // middle of the text. Menu entries are looked up at once, as pointer
  // defaulting asks for them.
  struct PendingTarget {
    std::uint32_t reference;  // in reference_list
    std::uint32_t size;
    std::size_t offset;  // in pending_text
  };
  std::vector<PendingTarget> pending_targets;
  std::string pending_text;
  // The records of reference_list that are in their target's chain.
  std::size_t chained_count = 0;
};

// No record: what find_reference_to returns when it finds none.
inline constexpr long kNoReference = -1;

void clear_references(Converter& cv);
// Records a reference made here: in the current node, at the current section level.
void add_reference(Converter& cv, std::string_view target, int line, ReferenceKind kind);
void add_reference(Converter& cv, NameId target, int line, ReferenceKind kind);
// Records a reference with every field given.
void append_reference(Converter& cv, NameId target, NameId containing_node, int line, int level,
                      const std::string* file_name, ReferenceKind kind);
// Gives every record of reference_list its target's id.
void resolve_reference_targets(Converter& cv);
// Resolves the targets and chains each record to the one before it with the
// same target (NameRecord::newest_reference is the newest).
void chain_references_by_target(Converter& cv);
// The newest record at or before position from of reference_list (walking
// towards older records) whose target is name, or kNoReference. Pass the
// newest position (size - 1) to start at the head.
long find_reference_to(Converter& cv, std::string_view name, long from);
// The positions of all records whose target is name, oldest first.
std::vector<std::size_t> references_to(Converter& cv, std::string_view name);
// The newest menu entry naming target recorded at that level, or kNoPosition.
std::uint32_t newest_menu_entry(const Converter& cv, NameId target, int level);
const char* reference_kind_name(int kind);
// The reader calls these at every newline inside a menu. With record false
// the entry's node name is returned instead of recorded.
std::optional<std::string> read_menu_entry_node(Converter& cv, bool record);
void write_menu_entry(Converter& cv);
