// Allocation never fails silently: every operator new that cannot be served
// reports the size it needed and ends the program. The blocks come from the
// C library's allocator; only the nothrow forms hand a failure back, as null.
// A sanitizer build links the sanitizer's own forms instead of these.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "driver/diagnostics.h"

namespace {

// malloc may answer a request of 0 bytes with null; operator new may not.
void* try_allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

// aligned_alloc wants a size that is a multiple of the alignment.
void* try_allocate_aligned(std::size_t size, std::align_val_t alignment) {
  const std::size_t align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size == 0 ? 1 : size) + align - 1;
  if (rounded < size) return nullptr;
  return std::aligned_alloc(align, rounded - rounded % align);
}

void* allocate(std::size_t size) {
  void* block = try_allocate(size);
  if (block == nullptr) memory_exhausted("xmalloc", size);
  return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
  void* block = try_allocate_aligned(size, alignment);
  if (block == nullptr) memory_exhausted("xmalloc", size);
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return try_allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return try_allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return try_allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return try_allocate_aligned(size, alignment);
}

// Every block, of whatever form, goes back to free.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
