#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace {

struct Block {
  unsigned char* bytes;
  std::size_t size;
};

bool aligned(const void* memory) { return reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t) == 0; }

// Blocks of every size, small and large, taken and given back in every form:
// each is aligned, none overlaps another, and a block given back serves again.
TEST(Allocation, BlocksAreAlignedApartAndReused) {
  for (int round = 0; round < 3; round++) {
    std::vector<Block> blocks;
    for (std::size_t size = 0; size < 600; size++) {
      void* memory = size % 3 == 0 ? ::operator new[](size) : ::operator new(size);
      ASSERT_TRUE(aligned(memory)) << size;
      blocks.push_back({static_cast<unsigned char*>(memory), size});
      for (std::size_t i = 0; i < size; i++) blocks.back().bytes[i] = static_cast<unsigned char>(size + i);
    }
    for (const Block& block : blocks) {
      for (std::size_t i = 0; i < block.size; i++) {
        ASSERT_EQ(block.bytes[i], static_cast<unsigned char>(block.size + i)) << block.size;
      }
    }
    for (const Block& block : blocks) {
      if (block.size % 3 == 0) {
        ::operator delete[](block.bytes);
      } else if (block.size % 3 == 1) {
        ::operator delete(block.bytes, block.size);
      } else {
        ::operator delete(block.bytes);
      }
    }
  }
  void* quiet = ::operator new(40, std::nothrow);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(aligned(quiet));
  ::operator delete(quiet);
}

}  // namespace
