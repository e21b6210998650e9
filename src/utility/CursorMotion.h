// The eased path of the two pointer demonstrations (the board's hand and the map's hand): x
// eased in (EaseInQuad) and y eased out (EaseOutSine), so the hand travels on a curve, and z
// linear with progress clamped to 0..1.
#pragma once

#include "engine/core/Geometry.h"

namespace Utility {

class CursorMotion {
public:
    CursorMotion() = delete;

    static engine::Vec3 Glide(engine::Vec3 from, engine::Vec3 to, float p);
    static float Clamp01(float value);
};

}  // namespace Utility
