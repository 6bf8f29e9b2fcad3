#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "sanitizers.h"

namespace {

struct Block {
  unsigned char* bytes;
  std::size_t size;
};

bool aligned(const void* memory, std::size_t alignment = alignof(std::max_align_t)) {
  return reinterpret_cast<std::uintptr_t>(memory) % alignment == 0;
}

// More than any machine can give.
constexpr std::size_t kTooLarge = SIZE_MAX / 4;
// Where a block is kept, so that its allocation is not left out.
void* volatile kept_block;

// Blocks of every size, small and large, taken and given back in every form:
// each is aligned and none overlaps another.
TEST(Allocation, BlocksAreAlignedAndApart) {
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

// An over-aligned type gets its alignment, of every size, one or many.
TEST(Allocation, OverAlignedBlocksKeepTheirAlignment) {
  struct alignas(256) Page {
    unsigned char bytes[300];
  };
  for (int count = 1; count < 5; count++) {
    Page* one = new Page;
    Page* many = new Page[static_cast<std::size_t>(count)];
    EXPECT_TRUE(aligned(one, 256));
    EXPECT_TRUE(aligned(many, 256));
    delete one;
    delete[] many;
  }
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}}) {
    void* memory = ::operator new(size, std::align_val_t{64});
    EXPECT_TRUE(aligned(memory, 64)) << size;
    ::operator delete(memory, size, std::align_val_t{64});
  }
}

// A sanitizer build takes every form from the sanitizer, which ends the run
// its own way on a request it cannot serve: the next two tests are of ours.
constexpr const char* kSanitizerForms = "the sanitizer's allocator serves every operator new";

// The forms that may fail quietly say so by null, in every shape.
TEST(Allocation, NothrowFormsReturnNullWhenNothingIsLeft) {
  if (TOPICSMITH_SANITIZED) GTEST_SKIP() << kSanitizerForms;
  EXPECT_EQ(::operator new(kTooLarge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](kTooLarge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new(kTooLarge, std::align_val_t{64}, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](kTooLarge, std::align_val_t{64}, std::nothrow), nullptr);
  EXPECT_EQ(::operator new(SIZE_MAX, std::align_val_t{64}, std::nothrow), nullptr);  // past the rounding
}

// Every other form ends the program with the size it needed.
TEST(AllocationDeathTest, ExhaustionReportsTheSizeAndAborts) {
  if (TOPICSMITH_SANITIZED) GTEST_SKIP() << kSanitizerForms;
  const std::string message =
      "^Virtual memory exhausted in xmalloc \\(\\)!  Needed " + std::to_string(kTooLarge) + " bytes\\.\n$";
  EXPECT_EXIT(kept_block = ::operator new(kTooLarge), testing::KilledBySignal(SIGABRT), message);
  EXPECT_EXIT(kept_block = ::operator new[](kTooLarge), testing::KilledBySignal(SIGABRT), message);
  EXPECT_EXIT(kept_block = ::operator new(kTooLarge, std::align_val_t{64}), testing::KilledBySignal(SIGABRT), message);
}

}  // namespace
