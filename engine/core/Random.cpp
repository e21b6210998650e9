#include "engine/core/Random.h"

namespace engine {

namespace {

// PCG32's multiplier and stream; the stream is fixed so that a seed alone names the sequence.
constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t INCREMENT = 1442695040888963407ULL;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // The reference seeding: step once from zero, add the seed, step again, so that small
    // neighbouring seeds start far apart.
    m_state = 0;
    NextUInt();
    m_state += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = m_state;
    m_state = old * MULTIPLIER + INCREMENT;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

float Random::Value() {
    // The top 24 bits fill a float's mantissa exactly, so 1 is never reached.
    return static_cast<float>(NextUInt() >> 8U) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    const std::uint64_t scaled = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32U;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(scaled));
}

}  // namespace engine
