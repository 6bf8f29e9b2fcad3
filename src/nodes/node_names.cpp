/*
 * Node names are interned here: equal strings get the same small id, and an id leads straight to
 * its record. A hash table with linear probing maps a name to its id, while records sit in blocks
 * that stay put as more are added. Id 0 is the empty name and also marks a free slot, so empty
 * names are never put in the table.
 */
#include "nodes/node_names.h"

#include <cstring>
#include <memory>
#include <new>

#include "name_hash.h"

namespace {

// Must be a power of two, because slots are picked with size - 1 as a mask; doubling keeps it so.
constexpr std::size_t kFirstSlots = 1024;

std::uint32_t hash_of(std::string_view name) { return static_cast<std::uint32_t>(hash_name_by_words(name)); }

}  // namespace

NodeNames::NodeNames() { clear(); }

void NodeNames::clear() {
  // One block is kept for the next file.
  if (record_blocks_.size() > 1) record_blocks_.resize(1);
  // Record 0 has to be the first one handed out again. Other ids and views given out earlier are
  // invalid after this.
  count_ = 0;
  new_record();  // the empty name
  record_at(0).name = std::string_view(record_at(0).short_text, 0);
  slots_.assign(kFirstSlots, Slot{});
  long_texts_.clear();
}

void NodeNames::add_record_block() {
  constexpr std::size_t kLine = 64;
  // The extra 64 bytes leave room to move the start up to a cache line boundary, so std::align
  // cannot fail.
  std::size_t room = kRecordsPerBlock * sizeof(NameRecord) + kLine;
  RecordBlock& block = record_blocks_.emplace_back();
  block.storage.reset(new unsigned char[room]);
  void* start = block.storage.get();
  start = std::align(kLine, kRecordsPerBlock * sizeof(NameRecord), start, room);
  block.records = static_cast<NameRecord*>(start);
  for (std::size_t i = 0; i < kRecordsPerBlock; i++) new (&block.records[i]) NameRecord{};
}

NameRecord& NodeNames::new_record() {
  if (count_ == record_blocks_.size() * kRecordsPerBlock) add_record_block();
  NameRecord& record = record_at(count_++);
  // A block kept by clear() still holds the previous records.
  record = NameRecord{};
  return record;
}

std::size_t NodeNames::slot_of(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // The search ends because intern_hashed keeps at least half the slots free.
    if (slot.id == 0) return i;
    if (slot.hash == hash && record_at(slot.id).name == name) return i;
  }
}

void NodeNames::grow_slots() {
  std::vector<Slot> old(slots_.size() * 2);
  // After the swap slots_ is the empty, doubled table and old holds the entries. Slot indexes
  // found earlier no longer apply.
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].id != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

NameId NodeNames::find(std::string_view name) const {
  if (name.empty()) return NameId::kNone;
  // For an unknown name the probe ends on a free slot, whose id 0 reads as no name.
  return static_cast<NameId>(slots_[slot_of(name, hash_of(name))].id);
}

NameId NodeNames::intern(std::string_view name) {
  if (name.empty()) return NameId::kNone;
  return intern_hashed(name, hash_of(name));
}

NameId NodeNames::intern_hashed(std::string_view name, std::uint32_t hash) {
  std::size_t i = slot_of(name, hash);
  if (slots_[i].id != 0) return static_cast<NameId>(slots_[i].id);
  // With 1024 slots, growth comes when count_ is 512, that is, at the 512th name, as count_
  // includes the empty one.
  if (2 * (count_ + 1) > slots_.size()) {
    grow_slots();
    i = slot_of(name, hash);
  }
  // Ids would run out past four billion names, which take hundreds of GB first.
  const auto id = static_cast<std::uint32_t>(count_);
  NameRecord& record = new_record();
  // The strict comparison leaves a byte for the terminator. Longer names get their own array,
  // which stays in place when long_texts_ grows.
  char* text = name.size() < sizeof record.short_text ? record.short_text
                                                      : long_texts_.emplace_back(new char[name.size() + 1]).get();
  std::memcpy(text, name.data(), name.size());
  text[name.size()] = '\0';
  record.name = std::string_view(text, name.size());
  record.names_other_file = name[0] == '(';
  slots_[i] = Slot{hash, id};
  return static_cast<NameId>(id);
}

void NodeNames::intern_all(std::span<const std::string_view> names, std::span<NameId> ids) {
  std::vector<std::uint32_t> hashes(names.size());
  for (std::size_t i = 0; i < names.size(); i++) hashes[i] = hash_of(names[i]);
  // Each name's slot is fetched this many look-ups ahead, and the record it
  // leads to half as many: by its turn both are on their way or in cache.
  constexpr std::size_t kSlotAhead = 16;
  constexpr std::size_t kRecordAhead = kSlotAhead / 2;
  for (std::size_t i = 0; i < names.size(); i++) {
    // Taken anew on each turn, since intern_hashed may have grown the table.
    const std::size_t mask = slots_.size() - 1;
    if (i + kSlotAhead < names.size()) __builtin_prefetch(&slots_[hashes[i + kSlotAhead] & mask]);
    if (i + kRecordAhead < names.size()) {
      // This is only the first slot of the probe, so after a collision the wrong record may be
      // fetched, which costs time but not correctness.
      const Slot& slot = slots_[hashes[i + kRecordAhead] & mask];
      if (slot.id != 0) __builtin_prefetch(&record_at(slot.id));
    }
    ids[i] = names[i].empty() ? NameId::kNone : intern_hashed(names[i], hashes[i]);
  }
}
