// Allocation never fails silently: every operator new that cannot be served
// reports the size it needed and ends the program.
//
// The converter makes and drops many small strings and nodes; the C
// library's allocator spends more on each of them than the work they serve.
// Small blocks are therefore kept in lists by size class and reused, carved
// from large slabs that are never given back; larger blocks go to malloc.
// Every block carries a header that tells its class, so that a delete
// without a size finds its list too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "driver/diagnostics.h"

namespace {

// The sanitizers see each block only when it comes from malloc.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// The header keeps the block's payload aligned as operator new must.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr std::size_t kClassStep = 16;
constexpr std::size_t kClasses = 16;  // payloads of up to 256 bytes
constexpr std::size_t kLargest = kClassStep * kClasses;
constexpr std::size_t kSlabBytes = std::size_t{1} << 20;
constexpr std::size_t kFromMalloc = 0;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* free_lists[kClasses + 1];
char* slab_next = nullptr;
char* slab_end = nullptr;

std::size_t& header_of(void* payload) { return *reinterpret_cast<std::size_t*>(static_cast<char*>(payload) - kHeader); }

void* from_malloc(std::size_t size, bool or_report) {
  if (size > SIZE_MAX - kHeader) {
    if (or_report) memory_exhausted("xmalloc", size);
    return nullptr;
  }
  char* block = static_cast<char*>(std::malloc(size + kHeader));
  if (block == nullptr) {
    if (or_report) memory_exhausted("xmalloc", size);
    return nullptr;
  }
  void* payload = block + kHeader;
  header_of(payload) = kFromMalloc;
  return payload;
}

// A new block of the class from the current slab, a new slab when it is used up.
[[gnu::noinline]] void* carve(std::size_t size_class, bool or_report) {
  const std::size_t block_bytes = kHeader + size_class * kClassStep;
  if (static_cast<std::size_t>(slab_end - slab_next) < block_bytes) {
    char* slab = static_cast<char*>(std::malloc(kSlabBytes));
    if (slab == nullptr) {
      if (or_report) memory_exhausted("xmalloc", size_class * kClassStep);
      return nullptr;
    }
    slab_next = slab;
    slab_end = slab + kSlabBytes;
  }
  void* payload = slab_next + kHeader;
  slab_next += block_bytes;
  header_of(payload) = size_class;
  return payload;
}

void* allocate(std::size_t size, bool or_report) {
  if (!kPooled || size > kLargest) return from_malloc(size, or_report);
  const std::size_t size_class = size == 0 ? 1 : (size + kClassStep - 1) / kClassStep;
  FreeBlock* block = free_lists[size_class];
  if (block == nullptr) return carve(size_class, or_report);
  free_lists[size_class] = block->next;
  return block;
}

void release(void* payload) {
  if (payload == nullptr) return;
  const std::size_t size_class = header_of(payload);
  if (size_class == kFromMalloc) {
    std::free(static_cast<char*>(payload) - kHeader);
    return;
  }
  FreeBlock* block = static_cast<FreeBlock*>(payload);
  block->next = free_lists[size_class];
  free_lists[size_class] = block;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size, true); }
void* operator new[](std::size_t size) { return allocate(size, true); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, false); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, false); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { release(memory); }
