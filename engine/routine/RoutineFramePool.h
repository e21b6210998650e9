// Where routines' coroutine frames live: freed frames are kept on a free list per size (rounded
// up to a Granule) and handed out again, so that a game that keeps starting tweens, waits and
// flights allocates no memory once it has run each kind of routine once. The pool only grows,
// to the most frames of each size alive at once, and is never given back (it is reachable for
// the whole run, so leak checkers do not report it). Frames larger than LargestPooled come
// from the heap each time. Main thread only, like the routines themselves: no lock is taken.
#pragma once

#include <cstddef>

namespace engine {

class RoutineFramePool {
public:
    static constexpr std::size_t Granule = 64;
    static constexpr std::size_t LargestPooled = 4096;

    RoutineFramePool() = delete;

    static void* Allocate(std::size_t size);
    // `size` is the one given to Allocate for this frame.
    static void Free(void* frame, std::size_t size) noexcept;
};

}  // namespace engine
