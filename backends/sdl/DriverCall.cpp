/*
 * Adds up the allocations each thread makes between the start and end of its outermost mark. Depth
 * and total are per thread; only the counter function is shared.
 */
#include "backends/sdl/DriverCall.h"

#include <atomic>

namespace sdl {

namespace {

std::atomic<std::uint64_t (*)()> g_counter{nullptr};
thread_local int t_depth = 0;
thread_local std::uint64_t t_allocations = 0;

}  // namespace

void DriverCall::setCounter(std::uint64_t (*allocations)()) {
    g_counter.store(allocations, std::memory_order_relaxed);
}

std::uint64_t DriverCall::allocations() {
    return t_allocations;
}

DriverCall::DriverCall() {
    if (t_depth++ == 0) {
        // Nested marks keep a null m_counter, so their destructors add nothing and no allocation
        // counts twice.
        m_counter = g_counter.load(std::memory_order_relaxed);
        m_before = m_counter ? m_counter() : 0;
    }
}

DriverCall::~DriverCall() {
    --t_depth;
    if (m_counter) {
        t_allocations += m_counter() - m_before;
    }
}

}  // namespace sdl
