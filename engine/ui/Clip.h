// The screen rectangle that RectMasks leave visible to what lies below them, as the canvas is
// walked: each mask narrows it to its element's rectangle on screen (axis-aligned). Drawing
// and pointer hits share it, so a pointer never hits what the screen does not show.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct Clip {
    bool active = false;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    // This clip narrowed to `masked`'s rectangle, placed on screen by `toWorld`.
    Clip NarrowedTo(const SceneObject& masked, const glm::mat4& toWorld) const {
        const Rect r = masked.rect().rect();
        const Vec4 a = toWorld * Vec4(r.x, r.y, 0, 1);
        const Vec4 b = toWorld * Vec4(r.xMax(), r.yMax(), 0, 1);
        Clip mask{true, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                  std::max(a.y, b.y)};
        if (active) {
            mask.xMin = std::max(mask.xMin, xMin);
            mask.yMin = std::max(mask.yMin, yMin);
            mask.xMax = std::min(mask.xMax, xMax);
            mask.yMax = std::min(mask.yMax, yMax);
        }
        return mask;
    }
    bool Contains(Vec2 point) const {
        return !active || (point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax);
    }
};

}  // namespace engine
