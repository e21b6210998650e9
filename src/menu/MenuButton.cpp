/*
 * Turns a level's stored state into the button's tappability and animation trigger, and passes
 * taps to the menu. Init must run before a tap can do anything, since it stores the menu and the
 * level index that OnClick uses.
 */
#include "menu/MenuButton.h"

#include <stdexcept>
#include <string>

#include "menu/MainMenu.h"

const int MenuButton::Dancing = engine::Animator::StringToHash("Dancing");
const int MenuButton::Current = engine::Animator::StringToHash("Current");

void MenuButton::Init(MainMenu& mainMenu, int level, LevelCompletion state) {
    m_mainMenu = mainMenu;
    m_level = level;
    if (engine::Image* point = m_point.get()) {
        point->object().rect().setLocalScale({1, 1, 1});
    }
    engine::Button* button = m_button.get();
    engine::Animator* animator = m_animator.get();
    switch (state) {
        case LevelCompletion::CLOSED:
            if (button != nullptr) {
                button->setInteractable(false);
            }
            // No trigger is set here, so the state machine is left in the look it already has.
            return;
        case LevelCompletion::CURRENT:
            if (button != nullptr) {
                button->setInteractable(true);
            }
            if (animator != nullptr) {
                animator->SetTrigger(Current);
            }
            return;
        case LevelCompletion::COMPLETED:
            if (button != nullptr) {
                button->setInteractable(true);
            }
            if (animator != nullptr) {
                animator->SetTrigger(Dancing);
            }
            return;
    }
    // Each case above returns, so only an unknown value gets here: a stored 1 gives a message
    // ending in "not 1". MainMenu::InitButtons catches it and adds the level's number.
    throw std::out_of_range(
        "state: a level state must be CLOSED (0), CURRENT (2) or COMPLETED "
        "(3), not " +
        std::to_string(static_cast<int>(state)));
}

void MenuButton::OnClick() {
    if (MainMenu* menu = m_mainMenu.get()) {
        menu->PlayLevel(m_level);
    }
}

engine::Color MenuButton::pointColor() const {
    const engine::Image* point = m_point.get();
    return point != nullptr ? point->color() : engine::Color{1, 1, 1, 1};
}

engine::Vec2 MenuButton::pointPosition() const {
    const engine::Image* point = m_point.get();
    const engine::Vec2 dot =
        point != nullptr ? point->object().rect().anchoredPosition() : engine::Vec2{0, 0};
    // The dot's position is relative to the button, so the two are added: a dot at (0, -20) on a
    // button at (100, 50) gives (100, 30).
    return dot + position();
}
