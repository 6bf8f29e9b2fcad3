/*
 * Records the menu entries and cross references of a document and finds them again by target. Menu
 * entries get their target's id at once and are noted by level in its name's record. Cross
 * references given as text wait in pending_text until a search needs them;
 * chain_references_by_target then resolves them together and links each record to the older one
 * with the same target. The searches by name follow these chains from the newest record back. All
 * positions index reference_list, which only grows until it is cleared.
 */
#include "nodes/references.h"

#include <algorithm>

#include "converter.h"

void clear_references(Converter& cv) {
  References& refs = cv.references;
  refs.reference_list.clear();
  refs.menu_entry_levels.clear();
  refs.pending_targets.clear();
  refs.pending_text.clear();
  // Must go back to 0 with the list, or the first records of the next one would count as chained
  // already and never be found.
  refs.chained_count = 0;
  // The names stay while nodes hold them; their records forget the references.
  NodeNames& names = cv.nodes.names;
  if (cv.nodes.node_table.empty()) {
    names.clear();
    // The cached id belonged to a name just dropped. With the cached name empty, current_node_id
    // interns the current name afresh.
    cv.nodes.current_node_id = NameId::kNone;
    cv.nodes.current_node_id_name.clear();
    return;
  }
  names.for_each_record([](NameId, NameRecord& record) {
    record.newest_reference = kNoPosition;
    // These positions point into menu_entry_levels, emptied above, so keeping one would index past
    // its end.
    record.menu_entries = kNoPosition;
  });
}

namespace {

// From the menu entry at m, passes over the older cross references at its
// level: it stops at a menu entry, or on the first record of another level.
std::uint32_t walk_over_older_cross_references(const std::vector<NodeReference>& list, std::size_t m) {
  const int level = list[m].level;
  std::size_t k = m;
  // With a menu entry at 0, cross references at 1 and 2 and m = 3, all of one level, the result is
  // 1. If record 2 had another level, the result would be 2. A menu entry right before m gives m
  // itself. As each walk ends at the previous menu entry, no cross reference is walked over twice.
  while (k > 0 && list[k - 1].kind != MENU_REFERENCE) {
    k--;
    if (list[k].level != level) break;
  }
  return static_cast<std::uint32_t>(k);
}

// The menu entry at position becomes the newest naming its target at its level.
void note_menu_entry(References& refs, NameRecord& record, std::uint32_t position, int level) {
  // A target has at most one entry per level, so a repeat at a known level only moves that entry's
  // position forward.
  for (std::uint32_t e = record.menu_entries; e != kNoPosition; e = refs.menu_entry_levels[e].other_level) {
    if (refs.menu_entry_levels[e].level == level) {
      refs.menu_entry_levels[e].reference = position;
      return;
    }
  }
  // The new entry goes to the front of the chain: it takes the old head as its next, then the
  // record points to it.
  refs.menu_entry_levels.push_back(MenuEntryAtLevel{level, position, record.menu_entries});
  record.menu_entries = static_cast<std::uint32_t>(refs.menu_entry_levels.size() - 1);
}

}  // namespace

void append_reference(Converter& cv, NameId target, NameId containing_node, int line, int level,
                      const std::string* file_name, ReferenceKind kind) {
  References& refs = cv.references;
  std::vector<NodeReference>& list = refs.reference_list;
  // The list would take well over 100 GB before its positions ran out of 32 bits.
  const auto position = static_cast<std::uint32_t>(list.size());
  NodeReference& ref = list.emplace_back();
  ref.target = target;
  ref.containing_node = containing_node;
  ref.line = line;
  ref.level = level;
  ref.file_name = file_name;
  ref.kind = kind;
  // kPendingTarget is no index into the names, so a record must not be asked for with it.
  if (kind == MENU_REFERENCE && target != kPendingTarget) {
    // The walk reads the new record's own level from the list, so it has to come after the fields
    // are set.
    ref.prev_walk_end = walk_over_older_cross_references(list, position);
    note_menu_entry(refs, cv.nodes.names.record(target), position, level);
  }
}

void add_reference(Converter& cv, NameId target, int line, ReferenceKind kind) {
  append_reference(cv, target, current_node_id(cv), line, cv.nodes.current_section_level, cv.input.node_file_name,
                   kind);
}

void add_reference(Converter& cv, std::string_view target, int line, ReferenceKind kind) {
  // An empty target needs no look-up worth delaying, as interning it gives kNone.
  if (kind == MENU_REFERENCE || target.empty()) {
    add_reference(cv, intern_name(cv, target), line, kind);
    return;
  }
  References& refs = cv.references;
  // Both sizes are read before anything is appended: the list's size is the position the record
  // below will get, and the text's size is where this target will start. After a pending "Intro",
  // the target "Top" gets offset 5 and size 3.
  refs.pending_targets.push_back(References::PendingTarget{static_cast<std::uint32_t>(refs.reference_list.size()),
                                                           static_cast<std::uint32_t>(target.size()),
                                                           refs.pending_text.size()});
  refs.pending_text.append(target);
  add_reference(cv, kPendingTarget, line, kind);
}

void resolve_reference_targets(Converter& cv) {
  References& refs = cv.references;
  if (refs.pending_targets.empty()) return;
  std::vector<std::string_view> names;
  names.reserve(refs.pending_targets.size());
  for (const References::PendingTarget& pending : refs.pending_targets) {
    // Views are made only now, from offsets, because pending_text may move while it grows. It must
    // stay unchanged until intern_all is done.
    names.push_back(std::string_view(refs.pending_text).substr(pending.offset, pending.size));
  }
  std::vector<NameId> ids(names.size());
  cv.nodes.names.intern_all(names, ids);
  // The ids come back in the order of pending_targets, so the same index joins each id to its
  // record.
  for (std::size_t i = 0; i < ids.size(); i++) refs.reference_list[refs.pending_targets[i].reference].target = ids[i];
  refs.pending_targets.clear();
  refs.pending_text.clear();
}

void chain_references_by_target(Converter& cv) {
  // Has to come first: the loop uses each target as an index, which kPendingTarget is not.
  resolve_reference_targets(cv);
  References& refs = cv.references;
  std::vector<NodeReference>& list = refs.reference_list;
  // Goes on where the last call stopped, so each record is chained once. For targets A, B, A the
  // record of A ends at 2, which leads to 0, which leads to kNoPosition.
  for (; refs.chained_count < list.size(); refs.chained_count++) {
    NodeReference& ref = list[refs.chained_count];
    NameRecord& record = cv.nodes.names.record(ref.target);
    ref.older_to_same_target = record.newest_reference;
    record.newest_reference = static_cast<std::uint32_t>(refs.chained_count);
  }
}

long find_reference_to(Converter& cv, std::string_view name, long from) {
  // Covers an empty list too, where size - 1 is -1.
  if (from < 0) return kNoReference;
  // Must run before the find below, since a name that stands only in pending_text is not kept yet
  // and would be missed.
  chain_references_by_target(cv);
  const NameId id = cv.nodes.names.find(name);
  // kNone means either an unknown name or the empty one. Only the empty one goes on, to the
  // references recorded without a target.
  if (id == NameId::kNone && !name.empty()) return kNoReference;
  const std::vector<NodeReference>& list = cv.references.reference_list;
  for (std::uint32_t r = cv.nodes.names.record(id).newest_reference; r != kNoPosition;
       r = list[r].older_to_same_target) {
    // Positions fall along the chain, so the first one not above from is the newest that
    // qualifies: with 7, 4, 1 and from = 5 it is 4.
    if (static_cast<long>(r) <= from) return static_cast<long>(r);
  }
  return kNoReference;
}

std::vector<std::size_t> references_to(Converter& cv, std::string_view name) {
  std::vector<std::size_t> positions;
  chain_references_by_target(cv);
  const NameId id = cv.nodes.names.find(name);
  if (id == NameId::kNone && !name.empty()) return positions;
  const std::vector<NodeReference>& list = cv.references.reference_list;
  for (std::uint32_t r = cv.nodes.names.record(id).newest_reference; r != kNoPosition;
       r = list[r].older_to_same_target) {
    positions.push_back(r);
  }
  // The chain runs from newest to oldest, and callers are promised the opposite order.
  std::reverse(positions.begin(), positions.end());
  return positions;
}

// Needs no chaining beforehand, as menu entries are noted when they are appended. The target must
// be a real id or kNone, not kPendingTarget.
std::uint32_t newest_menu_entry(const Converter& cv, NameId target, int level) {
  const References& refs = cv.references;
  for (std::uint32_t e = cv.nodes.names.record(target).menu_entries; e != kNoPosition;
       e = refs.menu_entry_levels[e].other_level) {
    if (refs.menu_entry_levels[e].level == level) return refs.menu_entry_levels[e].reference;
  }
  return kNoPosition;
}

// Takes an int, so a value outside the enum still gets a printable name.
const char* reference_kind_name(int kind) {
  switch (kind) {
    case MENU_REFERENCE:
      return "Menu";
    case FOLLOWED_REFERENCE:
      return "Followed-Reference";
    default:
      return "Internal-bad-reference-type";
  }
}
