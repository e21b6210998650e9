// Counts the process's heap allocations, for figures that show what a frame allocates. Linking
// it replaces the global operator new of the whole program, so only programs that report such
// figures link it (the game's binary and the benchmarks), never the game's library.
#pragma once

#include <cstdint>

// Heap allocations made by the program so far, on every thread.
std::uint64_t AllocationCount();
// Heap allocations made so far by the calling thread alone: on the main thread, the frames' own,
// without what picture workers, the audio callback or a driver's threads allocate meanwhile.
std::uint64_t ThreadAllocationCount();
