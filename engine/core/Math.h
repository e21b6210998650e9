// The engine's tolerant comparisons, shared by the game's layout and persistence code.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Geometry.h"

namespace engine {

// Relative equality of floats: |b − a| < max(1e-6 · max(|a|, |b|), 8 · smallest positive float).
// Strict, so a NaN on either side is never equal.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8.0f);
}

// Vector equality: closer than 0.00001 (squared distance below 9.9999994e-11).
inline bool VectorEquals(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 9.99999944e-11f;
}

}  // namespace engine
