// The names of a file's nodes and of the targets of its references, each kept
// once. Nodes and references hold a NameId, and a name's record holds what is
// looked up by it: its newest node, its newest reference, the newest menu
// entry naming it at each level. Finding a name hashes it once; everything
// after is an index into flat arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Ids count up from 1 in the order names are first kept; kNone is the empty name.
enum class NameId : std::uint32_t { kNone = 0 };

// No entry: what the records' positions hold when there is none.
inline constexpr std::uint32_t kNoPosition = UINT32_MAX;

// One cache line (records stand on line boundaries): finding a name reads its
// slot and its record, and most names are short enough to stand in the
// record itself.
struct NameRecord {
  std::string_view name;  // its bytes, in short_text or kept apart, are followed by a zero byte
  std::uint32_t newest_node = kNoPosition;       // in node_table
  std::uint32_t newest_reference = kNoPosition;  // in reference_list; older ones are chained from it
  std::uint32_t menu_entries = kNoPosition;      // in References::menu_entry_levels
  bool names_other_file = false;                 // starts with "("
  char short_text[35] = {};
};
static_assert(sizeof(NameRecord) == 64);

class NodeNames {
 public:
  NodeNames();

  // The name's id, the name kept from now on if it is new.
  NameId intern(std::string_view name);
  // The name's id, or kNone when it was never kept (or is empty).
  NameId find(std::string_view name) const;
  // intern for each of names in turn, into ids: a look-up's memory is
  // fetched while the ones before it are done.
  void intern_all(std::span<const std::string_view> names, std::span<NameId> ids);

  NameRecord& record(NameId id) { return record_at(static_cast<std::size_t>(id)); }
  const NameRecord& record(NameId id) const { return record_at(static_cast<std::size_t>(id)); }
  std::string_view name(NameId id) const { return record(id).name; }
  // The name followed by its zero byte, for a "%s" in a message.
  const char* c_str(NameId id) const { return record(id).name.data(); }
  // Ids run from 0 (the empty name) to size() - 1.
  std::size_t size() const { return count_; }
  // Calls visit(id, record) for every name, oldest first.
  template <typename Visit>
  void for_each_record(Visit visit) {
    for (std::size_t id = 0; id < count_; id++) visit(static_cast<NameId>(id), record_at(id));
  }

  // Forgets every name.
  void clear();

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t id = 0;  // 0: an empty slot (the empty name is never stored)
  };
  // Records stand in blocks that never move, so that a name standing in its
  // record can be viewed from elsewhere.
  static constexpr std::size_t kRecordsPerBlock = 1024;

  NameRecord& record_at(std::size_t id) {
    return record_blocks_[id / kRecordsPerBlock].records[id % kRecordsPerBlock];
  }
  const NameRecord& record_at(std::size_t id) const {
    return record_blocks_[id / kRecordsPerBlock].records[id % kRecordsPerBlock];
  }
  void add_record_block();
  NameRecord& new_record();
  void grow_slots();
  std::size_t slot_of(std::string_view name, std::uint32_t hash) const;
  NameId intern_hashed(std::string_view name, std::uint32_t hash);

  // Each block's records start on a cache line of its storage, which is a
  // plain allocation (as every allocation is: none fails unreported).
  struct RecordBlock {
    std::unique_ptr<unsigned char[]> storage;
    NameRecord* records = nullptr;
  };
  std::vector<RecordBlock> record_blocks_;
  std::size_t count_ = 0;
  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  std::vector<std::unique_ptr<char[]>> long_texts_;  // the names too long for their record
};
