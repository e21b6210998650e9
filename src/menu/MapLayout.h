// Places the map's bar and leaves the map its room by the shape of the safe area: on landscape
// screens the bar's buttons stand in a column at the right edge and the map keeps a margin of
// the bar's width on both sides, so it stays centred; on portrait screens, where height is
// plentiful and width is short, the buttons stand in a row along the top, the map takes the
// whole width and the height between the bar and the footer (the about line), and its content
// is turned a quarter clockwise, so that the chapters run from top to bottom and the buttons
// stay big; the upright objects (the buttons and the decorations) are turned back, so their
// pictures stand upright. It sits on the safe area's element and fits when enabled and
// whenever that element changes size. In landscape it sets only the width margin of the map's
// rectangle, so the map menu's own fitting (its height and position) stays; coming back from
// portrait, it gives the map the landscape height and place it had before. The map's hint, a
// hand that comes from above the map's top-left corner pointing down, comes in portrait from the
// middle of the screen's left edge pointing right, so that its way to a level crosses neither the
// bar's buttons along the top nor the about line at the bottom.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class UITutorial;

class MapLayout : public engine::Component {
public:
    // Wider than tall (width / height at least this) is landscape.
    static constexpr float LandscapeAspect = 1.0f;
    // Degrees the hint's hand turns in the turned content of a portrait screen: back against the
    // content's quarter turn and an eighth more, from pointing down and to the right to pointing
    // right.
    static constexpr float PortraitHintTurn = 135.0f;

    bool portrait() const { return m_portrait; }

    // ---- Scene fields
    void setMap(engine::SceneObject& map) { m_map = map; }
    void setBar(engine::SceneObject& bar) { m_bar = bar; }
    void setBarButtons(const std::vector<engine::SceneObject*>& buttons);
    void setButtonSize(float size) { m_buttonSize = size; }
    void setMargin(float margin) { m_margin = margin; }
    // The map's content, turned in portrait, and the objects in it that stay upright.
    void setContent(engine::SceneObject& content) { m_content = content; }
    void setUpright(const std::vector<engine::SceneObject*>& objects);
    // The room below the map that the footer keeps in portrait.
    void setFooter(float height) { m_footer = height; }
    // The map's hint, its hand resting where the scene put it for landscape.
    void setHint(UITutorial& hint);

protected:
    void OnEnable() override { Fit(); }
    void OnRectSizeChanged() override { Fit(); }

private:
    void Fit();
    void Turn(bool portrait);

    engine::Ref<engine::SceneObject> m_map;
    engine::Ref<engine::SceneObject> m_bar;
    std::vector<engine::Ref<engine::SceneObject>> m_barButtons;
    engine::Ref<engine::SceneObject> m_content;
    // Each upright object with its own designed turn, in degrees.
    std::vector<std::pair<engine::Ref<engine::SceneObject>, float>> m_upright;
    engine::Ref<UITutorial> m_hint;
    // The hint's resting place and turn in the content, as designed for landscape.
    engine::Vec3 m_hintRest{0, 0, 0};
    engine::Vec3 m_hintTurn{0, 0, 0};
    float m_footer = 24;
    // The map's landscape height and place, kept while in portrait.
    float m_landscapeHeight = 0;
    engine::Vec2 m_landscapePosition{0, 0};
    float m_buttonSize = 88;
    float m_margin = 12;
    bool m_portrait = false;
};
