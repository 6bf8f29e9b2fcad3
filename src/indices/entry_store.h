// Storage for a file's index entries, their texts and their node names that
// never moves what it has handed out: lists link entries, and entries point
// at their texts and names. Entries and texts go into large blocks, so that
// recording one allocates nothing, and walking a list touches memory in order.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Bytes kept side by side; each kept text stays where it is until clear.
class TextArena {
 public:
  std::string_view keep(std::string_view text);
  void clear();

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
};

// Items made one after another, each at a fixed place until clear.
template <class Item>
class BlockStore {
 public:
  Item& add() {
    if (used_ == kBlockItems || blocks_.empty()) {
      blocks_.push_back(std::make_unique<Item[]>(kBlockItems));
      used_ = 0;
    }
    return blocks_.back()[used_++];
  }
  void clear() {
    blocks_.clear();
    used_ = 0;
  }

 private:
  static constexpr std::size_t kBlockItems = 1024;
  std::vector<std::unique_ptr<Item[]>> blocks_;
  std::size_t used_ = 0;
};

// Node names kept once for a row of entries made in the same node, as
// entries mostly are: the name of the last entry is compared, not copied.
class NodeNameStore {
 public:
  const std::string* keep(const std::string& name);
  void clear();

 private:
  BlockStore<std::string> names_;
  const std::string* last_ = nullptr;
};
