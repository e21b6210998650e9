#include "menu/MapLayout.h"

#include "menu/UITutorial.h"

void MapLayout::setBarButtons(const std::vector<engine::SceneObject*>& buttons) {
    m_barButtons.clear();
    for (engine::SceneObject* button : buttons) {
        m_barButtons.emplace_back(*button);
    }
}

void MapLayout::setUpright(const std::vector<engine::SceneObject*>& objects) {
    m_upright.clear();
    for (engine::SceneObject* object : objects) {
        m_upright.emplace_back(*object, object->rect().localEulerAngles().z);
    }
}

void MapLayout::setHint(UITutorial& hint) {
    m_hint = hint;
    if (const engine::SceneObject* cursor = hint.cursor()) {
        m_hintRest = cursor->rect().localPosition();
        m_hintTurn = cursor->rect().localEulerAngles();
    }
    // The layout may have fitted a portrait screen before it knew the hint.
    Turn(m_portrait);
}

// A quarter turn clockwise of the content, and back for what stays upright.
void MapLayout::Turn(bool portrait) {
    const float quarter = portrait ? 90.0f : 0.0f;
    if (engine::SceneObject* content = m_content.get()) {
        content->rect().setLocalEulerAngles({0, 0, -quarter});
    }
    for (const auto& [ref, designed] : m_upright) {
        if (engine::SceneObject* object = ref.get()) {
            object->rect().setLocalEulerAngles({0, 0, designed + quarter});
        }
    }
    // Turned clockwise, the content's top-left corner, where the hand rests in landscape, goes
    // to the top right, under the bar. Pointing down, the hand would lie over the bar's buttons
    // at the levels of the top row; pointing up, over the about line at the bottom row. In
    // portrait it rests off the middle of the screen's left edge (the middle of the content's
    // bottom edge) and points right: its body stays level with its fingertip, between the two.
    if (UITutorial* hint = m_hint.get()) {
        hint->setRest(portrait ? engine::Vec3{0, -m_hintRest.y, m_hintRest.z} : m_hintRest,
                      m_hintTurn + engine::Vec3{0, 0, portrait ? PortraitHintTurn : 0.0f});
    }
}

void MapLayout::Fit() {
    const engine::Vec2 size = rect().size();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    const bool wasPortrait = m_portrait;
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
    // Turned before the map's size changes, so that the content's scaler fits it turned.
    Turn(m_portrait);
    engine::SceneObject* map = m_map.get();
    if (map == nullptr) {
        return;
    }
    if (m_portrait) {
        if (!wasPortrait) {
            m_landscapeHeight = map->rect().sizeDelta().y;
            m_landscapePosition = map->rect().anchoredPosition();
        }
        map->rect().setAnchors({0, 0}, {1, 1});
        map->rect().setSizeDelta({-2 * m_margin, -(barWidth + m_footer)});
        map->rect().setAnchoredPosition({0, (m_footer - barWidth) / 2});
    } else if (wasPortrait) {
        map->rect().setAnchors({0, 0.5f}, {1, 0.5f});
        map->rect().setSizeDelta({-2 * barWidth, m_landscapeHeight});
        map->rect().setAnchoredPosition(m_landscapePosition);
    } else {
        map->rect().setSizeDelta({-2 * barWidth, map->rect().sizeDelta().y});
    }
}
