/*
 * Blends between two end values by an eased weight: each overload evaluates the curve at t and
 * applies the result to the difference, and the quaternion overload also picks a sign and
 * renormalises.
 */
#include "utility/EasingExtension.h"

namespace Utility {

// With from 10 and to 20, an eased value of 1.1 gives 21, past the end.
float EasingExtension::Get(const EasingBezier& easing, float from, float to, float t) {
    return (to - from) * easing.Get(t) + from;
}

engine::Vec2 EasingExtension::Get(const EasingBezier& easing, engine::Vec2 from, engine::Vec2 to,
                                  float t) {
    return from + (to - from) * easing.Get(t);
}

engine::Vec3 EasingExtension::Get(const EasingBezier& easing, engine::Vec3 from, engine::Vec3 to,
                                  float t) {
    return from + (to - from) * easing.Get(t);
}

engine::Vec4 EasingExtension::Get(const EasingBezier& easing, engine::Vec4 from, engine::Vec4 to,
                                  float t) {
    return from + (to - from) * easing.Get(t);
}

glm::quat EasingExtension::Get(const EasingBezier& easing, glm::quat from, glm::quat to, float t) {
    const float e = easing.Get(t);
    // q and −q are the same rotation; blending towards the nearer one takes the short way round.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    const glm::quat blended = from + (to - from) * e;
    const float length = glm::length(blended);
    // Written as a negated test so that a NaN length also yields the identity instead of reaching
    // the division.
    if (!(length > 0.0f)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return blended / length;
}

}  // namespace Utility
