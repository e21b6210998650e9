// Eased interpolation between two end values: numbers, 2-, 3- and 4-component vectors and
// rotations. Every form evaluates the curve once at t and interpolates by that eased progress;
// neither t nor the eased value is clamped, so overshooting curves carry the result past either
// end. The curve is passed by reference, so a call without one does not compile.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Geometry.h"
#include "utility/EasingBezier.h"

namespace Utility {

class EasingExtension {
public:
    EasingExtension() = delete;

    static float Get(const EasingBezier& easing, float from, float to, float t);
    static engine::Vec2 Get(const EasingBezier& easing, engine::Vec2 from, engine::Vec2 to,
                            float t);
    static engine::Vec3 Get(const EasingBezier& easing, engine::Vec3 from, engine::Vec3 to,
                            float t);
    static engine::Vec4 Get(const EasingBezier& easing, engine::Vec4 from, engine::Vec4 to,
                            float t);
    // Unclamped normalised linear interpolation along the shorter way from `from` to `to`; the
    // result is normalised so that it is always a rotation (identity if it degenerates to zero).
    static glm::quat Get(const EasingBezier& easing, glm::quat from, glm::quat to, float t);
};

}  // namespace Utility
