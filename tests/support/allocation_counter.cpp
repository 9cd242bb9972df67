// Kept out of the test files: with the replacement visible, g++ warns about free() on memory
// from operator new wherever it inlines both.
#include "support/allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {
size_t allocations = 0;
}  // namespace

void* operator new(size_t size) {
  ++allocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
// libstdc++'s temporary buffers use the nothrow form: it must come from the same heap.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

size_t sd::test::allocationCount() { return allocations; }
