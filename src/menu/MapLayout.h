// Places the map's bar and leaves the map its room by the shape of the safe area: on landscape
// screens the bar's buttons stand in a column at the right edge and the map keeps a margin of
// the bar's width on both sides, so it stays centred; on portrait screens, where height is
// plentiful and width is short, the buttons stand in a row along the top and the map takes the
// whole width. It sits on the safe area's element and fits when enabled and whenever that
// element changes size. It sets only the bar's size and its buttons' places and the width
// margin of the map's rectangle; the map menu's own fitting (its height and position) stays.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class MapLayout : public engine::Component {
public:
    // Wider than tall (width / height at least this) is landscape.
    static constexpr float LandscapeAspect = 1.0f;

    bool portrait() const { return m_portrait; }

    // ---- Scene fields
    void setMap(engine::SceneObject& map) { m_map = map; }
    void setBar(engine::SceneObject& bar) { m_bar = bar; }
    void setBarButtons(const std::vector<engine::SceneObject*>& buttons);
    void setButtonSize(float size) { m_buttonSize = size; }
    void setMargin(float margin) { m_margin = margin; }

protected:
    void OnEnable() override { Fit(); }
    void OnRectSizeChanged() override { Fit(); }

private:
    void Fit();

    engine::Ref<engine::SceneObject> m_map;
    engine::Ref<engine::SceneObject> m_bar;
    std::vector<engine::Ref<engine::SceneObject>> m_barButtons;
    float m_buttonSize = 88;
    float m_margin = 12;
    bool m_portrait = false;
};
