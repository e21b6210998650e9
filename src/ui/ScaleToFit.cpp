/*
 * Compares the element's unscaled size with its parent's and writes one factor to x and y, leaving
 * z at 1.
 */
#include "ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace UI {

float ScaleToFit::FitScale(engine::Vec2 size, engine::Vec2 parentSize, float margin) {
    if (size.x <= 0 || size.y <= 0) {
        return 1;
    }
    // At least one unit of room keeps the scale positive. Size 800 by 600 in 500 by 600 with
    // margin 50 leaves 400 by 500, so the scale is 0.5.
    const engine::Vec2 room = glm::max(parentSize - 2 * margin, engine::Vec2{1, 1});
    return std::min({1.0f, room.x / size.x, room.y / size.y});
}

void ScaleToFit::Fit() {
    const engine::SceneObject* parent = object().parent();
    if (parent == nullptr) {
        return;
    }
    const float scale = FitScale(rect().size(), parent->rect().size(), m_margin);
    if (rect().localScale() != engine::Vec3{scale, scale, 1}) {
        rect().setLocalScale({scale, scale, 1});
    }
}

}  // namespace UI
