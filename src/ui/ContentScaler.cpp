/*
 * Scales a child evenly so that the upright box around it, as turned, fits inside this element.
 */
#include "ui/ContentScaler.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace UI {

void ContentScaler::Fit() {
    engine::SceneObject* content = m_content.get();
    if (content == nullptr) {
        return;
    }
    const engine::Vec2 room = rect().size();
    // The room the content takes as it is turned.
    const engine::Vec2 size = content->rect().sizeDelta();
    const float turn = glm::radians(content->rect().localEulerAngles().z);
    const float c = std::abs(std::cos(turn));
    const float s = std::abs(std::sin(turn));
    // A 200 by 100 picture turned a quarter has c = 0 and s = 1, so it needs 100 by 200.
    const engine::Vec2 design{c * size.x + s * size.y, s * size.x + c * size.y};
    if (design.x <= 0 || design.y <= 0 || room.x <= 0 || room.y <= 0) {
        return;
    }
    // The tighter axis decides, so the other keeps spare room.
    m_scale = std::min({room.x / design.x, room.y / design.y, m_maxScale});
    content->rect().setLocalScale({m_scale, m_scale, 1});
}

}  // namespace UI
