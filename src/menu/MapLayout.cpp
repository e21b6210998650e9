#include "menu/MapLayout.h"

void MapLayout::setBarButtons(const std::vector<engine::SceneObject*>& buttons) {
    m_barButtons.clear();
    for (engine::SceneObject* button : buttons) {
        m_barButtons.emplace_back(*button);
    }
}

void MapLayout::Fit() {
    const engine::Vec2 size = rect().size();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    m_portrait = size.x / size.y < LandscapeAspect;
    const float step = m_buttonSize + m_margin;
    const float count = static_cast<float>(m_barButtons.size());
    const float barWidth = m_buttonSize + 2 * m_margin;
    if (engine::SceneObject* bar = m_bar.get()) {
        bar->rect().setSizeDelta(m_portrait ? engine::Vec2{m_margin + count * step, barWidth}
                                            : engine::Vec2{barWidth, m_margin + count * step});
    }
    // From the corner outwards: the first button nearest the top-right corner.
    for (std::size_t i = 0; i < m_barButtons.size(); ++i) {
        engine::SceneObject* button = m_barButtons[i].get();
        if (button == nullptr) {
            continue;
        }
        const float along = m_margin + m_buttonSize / 2 + static_cast<float>(i) * step;
        button->rect().setAnchors({1, 1}, {1, 1});
        button->rect().setAnchoredPosition(m_portrait ? engine::Vec2{-along, -barWidth / 2}
                                                      : engine::Vec2{-barWidth / 2, -along});
    }
    if (engine::SceneObject* map = m_map.get()) {
        const engine::Vec2 delta = map->rect().sizeDelta();
        map->rect().setSizeDelta({m_portrait ? -2 * m_margin : -2 * barWidth, delta.y});
    }
}
