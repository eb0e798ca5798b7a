#pragma once
// Counts every allocation of the process through a replaced global operator new, so a benchmark
// can report what its steady state allocates. The replacement lives in allocation_counter.cpp,
// which a benchmark program lists once among its sources.

#include <cstdint>

namespace benchsupport {

// Allocations made through the global operator new since the program started.
std::uint64_t Allocations();

}  // namespace benchsupport
