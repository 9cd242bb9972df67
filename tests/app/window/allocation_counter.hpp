#pragma once
// Allocations made by this test program so far (allocation_counter.cpp replaces the global
// operator new; blocks still come from malloc).
#include <cstddef>

namespace sd::test {
size_t allocationCount();
}
