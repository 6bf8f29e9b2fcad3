/*
 * Hands out lasting copies of texts and node names, carved from blocks that are released together
 * by clear.
 */
#include "indices/entry_store.h"

#include <cstring>

std::string_view TextArena::keep(std::string_view text) {
  const std::size_t size = text.size();
  if (size == 0) return {};
  if (size > room_) {
    // A long text gets a block of its own; the block being filled stays open.
    if (size > kBlockBytes / 4) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
      std::memcpy(blocks_.back().get(), text.data(), size);
      return {blocks_.back().get(), size};
    }
    // The rest of the old block is given up: less than the text's size, so under 16384 bytes.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
    free_ = blocks_.back().get();
    room_ = kBlockBytes;
  }
  char* const kept = free_;
  std::memcpy(kept, text.data(), size);
  free_ += size;
  room_ -= size;
  return {kept, size};
}

void TextArena::clear() {
  blocks_.clear();
  free_ = nullptr;
  room_ = 0;
}

const std::string* NodeNameStore::keep(const std::string& name) {
  // Only the last name is compared: A, B, A keeps A twice.
  if (last_ == nullptr || *last_ != name) {
    std::string& kept = names_.add();
    kept = name;
    last_ = &kept;
  }
  return last_;
}

void NodeNameStore::clear() {
  names_.clear();
  // It points into the names just released.
  last_ = nullptr;
}
