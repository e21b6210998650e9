// Counts heap allocations made by the benchmark process, so that a benchmark can show that a
// steady-state frame or call allocates nothing. Replaces the global operator new.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// Allocations made between construction and allocationsSoFar().
class AllocationScope {
public:
    AllocationScope() : m_start(AllocationCount()) {}
    std::uint64_t allocationsSoFar() const { return AllocationCount() - m_start; }

private:
    std::uint64_t m_start;
};

}  // namespace bench
