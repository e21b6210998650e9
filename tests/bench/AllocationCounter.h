// Counts heap allocations made by the benchmark process, so that a benchmark can show that a
// steady-state frame or call allocates nothing (through the program's allocation count).
#pragma once

#include <cstdint>

#include "stats/AllocationCount.h"

namespace bench {

inline std::uint64_t AllocationCount() {
    return ::AllocationCount();
}

// Allocations made between construction and allocationsSoFar().
class AllocationScope {
public:
    AllocationScope() : m_start(AllocationCount()) {}
    std::uint64_t allocationsSoFar() const { return AllocationCount() - m_start; }

private:
    std::uint64_t m_start;
};

}  // namespace bench
