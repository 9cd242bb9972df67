#pragma once
// Allocations made by this test program so far. allocation_counter.cpp replaces the global
// operator new (blocks still come from malloc); it is linked into a test program only when the
// program asks for the count.
#include <cstddef>

namespace sd::test {
size_t allocationCount();
}
