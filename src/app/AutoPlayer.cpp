#include "app/AutoPlayer.h"

#include <algorithm>

#include "app/SceneController.h"
#include "app/ScreenGeometry.h"
#include "engine/Engine.h"
#include "game/DestinationPosition.h"
#include "game/GameController.h"
#include "game/GameFinishController.h"
#include "game/GameImage.h"
#include "menu/MainMenu.h"
#include "scenes/Game.h"

void AutoPlayer::Update(Game& game) {
    engine::Engine& engine = game.engine();
    const double now = engine.world().time().time();
    if (m_state == State::DRAGGING) {
        const float t = std::min(1.0f, static_cast<float>(now - m_stateStart) / DragDuration);
        // Eased in and out, as a hand moves.
        const float eased = t * t * (3 - 2 * t);
        engine::PointerInput move{engine::PointerInput::Type::MOVE, PointerId,
                                  m_from + (m_to - m_from) * eased};
        engine.input().Push(move);
        if (t >= 1.0f) {
            engine.input().Push({engine::PointerInput::Type::UP, PointerId, m_to});
            m_state = State::IDLE;
            m_stateStart = now;
            ++m_dropsMade;
        }
        return;
    }
    if (now - m_stateStart < Pause) {
        return;
    }
    if (StartDrag(game) || TapNext(game) || TapMapLevel(game)) {
        m_stateStart = now;
    }
}

void AutoPlayer::Tap(Game& game, engine::Vec2 window) {
    game.engine().input().Push({engine::PointerInput::Type::DOWN, PointerId, window});
    game.engine().input().Push({engine::PointerInput::Type::UP, PointerId, window});
}

bool AutoPlayer::StartDrag(Game& game) {
    SceneController* navigator = game.navigator();
    if (navigator == nullptr || navigator->currentLevel() < 0) {
        return false;
    }
    GameController* board = navigator->level(navigator->currentLevel());
    if (board == nullptr || !board->isActiveAndEnabled()) {
        return false;
    }
    const int height = game.engine().screen().height;
    for (const auto& picture : board->gameImages()) {
        GameImage* image = picture.get();
        if (image == nullptr || !image->isActiveAndEnabled() || !image->interactable() ||
            image->isDragging()) {
            continue;
        }
        DestinationPosition* silhouette = board->SilhouetteOf(image->sprite());
        if (silhouette == nullptr) {
            continue;
        }
        m_from = ScreenGeometry::WindowCenter(image->object(), height);
        m_to = ScreenGeometry::WindowCenter(silhouette->object(), height);
        game.engine().input().Push({engine::PointerInput::Type::DOWN, PointerId, m_from});
        m_state = State::DRAGGING;
        return true;
    }
    return false;
}

bool AutoPlayer::TapNext(Game& game) {
    SceneController* navigator = game.navigator();
    GameFinishController* overlay = navigator != nullptr ? navigator->finishMenu() : nullptr;
    if (overlay == nullptr || !overlay->isActiveAndEnabled()) {
        return false;
    }
    engine::SceneObject* menu = overlay->menuNode();
    engine::SceneObject* next = menu != nullptr ? menu->Find("Next") : nullptr;
    if (next == nullptr || !next->activeInHierarchy()) {
        return false;
    }
    Tap(game, ScreenGeometry::WindowCenter(*next, game.engine().screen().height));
    return true;
}

bool AutoPlayer::TapMapLevel(Game& game) {
    SceneController* navigator = game.navigator();
    MainMenu* menu = navigator != nullptr ? navigator->mainMenu() : nullptr;
    if (menu == nullptr || !menu->isActiveAndEnabled() || navigator->currentLevel() >= 0 ||
        menu->markerScaling()) {
        return false;
    }
    const MenuButton* target = menu->button(menu->CurrentLevel());
    const engine::Button* button = target != nullptr ? target->button() : nullptr;
    if (button == nullptr || !button->IsInteractable()) {
        return false;
    }
    Tap(game, ScreenGeometry::WindowCenter(target->object(), game.engine().screen().height));
    return true;
}
