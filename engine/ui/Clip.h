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
    // Whether any of `local`, placed on screen by `toWorld`, lies inside this clip.
    bool Overlaps(const Rect& local, const glm::mat4& toWorld) const {
        if (!active) {
            return true;
        }
        const Vec4 corners[] = {toWorld * Vec4(local.x, local.y, 0, 1),
                                toWorld * Vec4(local.xMax(), local.y, 0, 1),
                                toWorld * Vec4(local.x, local.yMax(), 0, 1),
                                toWorld * Vec4(local.xMax(), local.yMax(), 0, 1)};
        float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
        for (const Vec4& corner : corners) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
        return left < xMax && right > xMin && bottom < yMax && top > yMin;
    }
    bool Contains(Vec2 point) const {
        return !active || (point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax);
    }
};

}  // namespace engine
