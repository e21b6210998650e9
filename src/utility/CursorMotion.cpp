/*
 * Blends two positions axis by axis, each with its own timing, to bend the path.
 */
#include "utility/CursorMotion.h"

#include <algorithm>

#include "utility/EasingBezier.h"

namespace Utility {

float CursorMotion::Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

engine::Vec3 CursorMotion::Glide(engine::Vec3 from, engine::Vec3 to, float p) {
    const EasingBezier& eaX = EasingBezier::EaseInQuad();
    const EasingBezier& eaY = EasingBezier::EaseOutSine();
    // The curves receive p unclamped; only z limits it here, so 1.5 counts as 1 for z.
    return {from.x + (to.x - from.x) * eaX.Get(p), from.y + (to.y - from.y) * eaY.Get(p),
            from.z + (to.z - from.z) * Clamp01(p)};
}

}  // namespace Utility
