// A small deterministic random number generator (PCG32) for whatever needs chance: particle
// effects, shuffles. Each user owns its own generator, seeded by whoever sets it up (scene
// assembly, a test), so one seed gives one sequence on every run and every platform. Nothing in
// the engine uses a global generator or the clock for randomness. Copyable: a copy continues the
// same sequence.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    // Restarts the sequence of `seed`.
    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt();
    // Uniform in [0, 1).
    float Value();
    // Uniform between min and max (min when they are equal; either order).
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Mixed argument types would silently pick one of the two meanings above.
    void Range(int, float) = delete;
    void Range(float, int) = delete;

private:
    std::uint64_t m_state = 0;
};

}  // namespace engine
