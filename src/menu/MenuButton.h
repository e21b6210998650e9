// One level's button on the map: a round target with the level's coloured dot, whose look
// (set by its animation state machine) shows the level's state: the default look of a level
// not reached yet, "Current" for the level to play next, "Dancing" for a completed one. The map
// menu calls Init each time it is shown; a tap calls back the menu's PlayLevel. The dot's
// colour is the level's colour and its centre is where the marker lands.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/LevelCompletion.h"
#include "utility/GameElement.h"

class MainMenu;

class MenuButton : public GameElement {
public:
    static const int Dancing;
    static const int Current;

    // CLOSED: not tappable, default look; CURRENT: tappable, "Current"; COMPLETED: tappable,
    // "Dancing". Any other state throws std::out_of_range naming "state" and carrying the
    // value, after the dot's scale was reset and with the button left as it was.
    void Init(MainMenu& mainMenu, int level, LevelCompletion state);
    // Bound to the button's tap.
    void OnClick();

    engine::Color pointColor() const;
    // The dot's centre in the space of the button's parent.
    engine::Vec2 pointPosition() const;
    int level() const { return m_level; }

    // ---- Scene fields
    void setPoint(engine::Image& point) { m_point = point; }
    void setButton(engine::Button& button) { m_button = button; }
    void setAnimator(engine::Animator& animator) { m_animator = animator; }
    engine::Image* point() const { return m_point.get(); }
    engine::Button* button() const { return m_button.get(); }
    engine::Animator* animator() const { return m_animator.get(); }

private:
    engine::Ref<engine::Image> m_point;
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<MainMenu> m_mainMenu;
    int m_level = 0;
};
