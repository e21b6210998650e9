#include "ui/ContentScaler.h"

#include <algorithm>

namespace UI {

void ContentScaler::Fit() {
    engine::SceneObject* content = m_content.get();
    if (content == nullptr) {
        return;
    }
    const engine::Vec2 room = rect().size();
    const engine::Vec2 design = content->rect().sizeDelta();
    if (design.x <= 0 || design.y <= 0 || room.x <= 0 || room.y <= 0) {
        return;
    }
    m_scale = std::min({room.x / design.x, room.y / design.y, m_maxScale});
    content->rect().setLocalScale({m_scale, m_scale, 1});
}

}  // namespace UI
