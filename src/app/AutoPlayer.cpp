/*
 * Plays the game by itself, pushing pointer and key events into the engine's input queue. Each
 * frame Update runs the stepper of the current mode, which waits out a pause since m_stateStart
 * and then acts on the goal from NextGoal: an object to press and, for a picture, the silhouette
 * to bring it to. Dragging spreads a move over many frames, while taps and keys remember the
 * silhouette in m_then between steps. Only the drag mode also makes the visit to the collection
 * and the settings.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/SceneController.h"
#include "app/ScreenGeometry.h"
#include "collection/CollectionController.h"
#include "engine/Engine.h"
#include "game/DestinationPosition.h"
#include "game/GameController.h"
#include "game/GameFinishController.h"
#include "game/GameImage.h"
#include "menu/MainMenu.h"
#include "persistence/PrefsController.h"
#include "scenes/Game.h"
#include "settings/SettingsController.h"

// ---- What to press --------------------------------------------------------------------------

GameImage* AutoPlayer::RestingPicture(Game& game) {
    SceneController* navigator = game.navigator();
    if (navigator == nullptr || navigator->currentLevel() < 0) {
        return nullptr;
    }
    GameController* board = navigator->level(navigator->currentLevel());
    if (board == nullptr || !board->isActiveAndEnabled()) {
        return nullptr;
    }
    for (const auto& picture : board->gameImages()) {
        GameImage* image = picture.get();
        if (image != nullptr && image->isActiveAndEnabled() && image->interactable() &&
            !image->isDragging() && board->SilhouetteOf(image->sprite()) != nullptr) {
            return image;
        }
    }
    return nullptr;
}

engine::SceneObject* AutoPlayer::NextButton(Game& game) {
    SceneController* navigator = game.navigator();
    GameFinishController* overlay = navigator != nullptr ? navigator->finishMenu() : nullptr;
    if (overlay == nullptr || !overlay->isActiveAndEnabled()) {
        return nullptr;
    }
    engine::SceneObject* menu = overlay->menuNode();
    engine::SceneObject* next = menu != nullptr ? menu->Find("Next") : nullptr;
    return next != nullptr && next->activeInHierarchy() ? next : nullptr;
}

// Gives nothing while a level is open or the marker is still scaling, so the press waits until the
// map has settled.
engine::SceneObject* AutoPlayer::MapLevelButton(Game& game) {
    SceneController* navigator = game.navigator();
    MainMenu* menu = navigator != nullptr ? navigator->mainMenu() : nullptr;
    if (menu == nullptr || !menu->isActiveAndEnabled() || navigator->currentLevel() >= 0 ||
        menu->markerScaling()) {
        return nullptr;
    }
    MenuButton* target = menu->button(menu->CurrentLevel());
    const engine::Button* button = target != nullptr ? target->button() : nullptr;
    if (button == nullptr || !button->IsInteractable()) {
        return nullptr;
    }
    return &target->object();
}

// Pictures come first, then the Next button, then the map. An empty goal means there is nothing to
// do yet, and the caller asks again later.
AutoPlayer::Goal AutoPlayer::NextGoal(Game& game, double now) {
    if (GameImage* picture = RestingPicture(game)) {
        SceneController* navigator = game.navigator();
        GameController* board = navigator->level(navigator->currentLevel());
        return {picture->object(), board->SilhouetteOf(picture->sprite())->object()};
    }
    if (engine::SceneObject* next = NextButton(game)) {
        // The won level's buttons stay in view a moment, as a child would look at them.
        if (m_nextShownAt < 0) {
            m_nextShownAt = now;
        }
        if (now - m_nextShownAt < LookAtButtons) {
            return {};
        }
        return {*next, {}};
    }
    // Reached when there is neither a picture nor a Next button, so the button's next appearance
    // is timed afresh.
    m_nextShownAt = -1;
    if (engine::SceneObject* level = MapLevelButton(game)) {
        return {*level, {}};
    }
    return {};
}

// ---- The visit of the collection and the settings -------------------------------------------

bool AutoPlayer::StepVisit(Game& game) {
    // True means the visit used this step and the caller starts a new pause; false lets it go on
    // to NextGoal. A state moves on only when its tap went out or its screen was seen open, so a
    // button that is not there yet is simply tried again.
    SceneController* navigator = game.navigator();
    if (navigator == nullptr || m_visit == Visit::DONE) {
        return false;
    }
    const int height = game.engine().screen().height;
    const auto tap = [&](engine::SceneObject* button) {
        if (button == nullptr || !button->activeInHierarchy()) {
            return false;
        }
        Tap(game, *button);
        return true;
    };
    auto* collection = game.world().FindComponent<CollectionController>();
    auto* settings = game.world().FindComponent<SettingsController>();
    MainMenu* menu = navigator->mainMenu();
    switch (m_visit) {
        case Visit::WAITING: {
            int completed = 0;
            for (const auto& level : PrefsController::Instance().levels()) {
                completed += level.value() == LevelCompletion::COMPLETED ? 1 : 0;
            }
            // Enough completed levels are not sufficient: the visit begins from the finish
            // overlay, because its Home button is the way to the menu.
            GameFinishController* overlay = navigator->finishMenu();
            if (completed < VisitAfterLevels || overlay == nullptr ||
                !overlay->isActiveAndEnabled()) {
                return false;
            }
            engine::SceneObject* node = overlay->menuNode();
            if (tap(node != nullptr ? node->Find("Home") : nullptr)) {
                m_visit = Visit::HOME;
                return true;
            }
            return false;
        }
        case Visit::HOME:
            if (menu == nullptr || !menu->isActiveAndEnabled() || menu->markerScaling()) {
                return false;
            }
            // The collection opened by an earlier tap is noticed here, and the reveal wait counts
            // from this moment. Until then each step taps the menu's button again.
            if (collection != nullptr && collection->isActiveAndEnabled()) {
                m_visit = Visit::COLLECTION;
                m_visitStart = game.world().time().time();
                return true;
            }
            return tap(menu->object().Find("SafeArea/MenuButtons/Collection"));
        case Visit::COLLECTION: {
            if (collection == nullptr || !collection->isActiveAndEnabled()) {
                return false;
            }
            // Long enough to see the first pictures revealed.
            if (game.world().time().time() - m_visitStart < WatchReveal) {
                // Claims the step although nothing was pressed, so that no other goal is played
                // during the wait.
                return true;
            }
            engine::ScrollView* view = collection->scrollView();
            // One wheel event goes out per step until the position is practically at 0; the small
            // tolerance spares it from having to land there exactly.
            if (view != nullptr && view->normalizedPosition().y > 0.001f) {
                // A few wheel lines a step, down to the last picture.
                const engine::Vec2 at = ScreenGeometry::WindowCenter(view->viewport(), height);
                game.engine().input().Push(
                    {engine::PointerInput::Type::WHEEL, PointerId, at, {0, -3}});
                return true;
            }
            if (tap(collection->object().Find("Area/Close"))) {
                m_visit = Visit::SETTINGS;
                return true;
            }
            return false;
        }
        case Visit::SETTINGS:
            // Waits for the collection to be gone before pressing anything on the menu.
            if (settings == nullptr ||
                (collection != nullptr && collection->isActiveAndEnabled())) {
                return false;
            }
            // This state is passed through at least twice: first to open the settings from the
            // menu, then, once they are active, to close them.
            if (!settings->isActiveAndEnabled()) {
                return menu != nullptr && tap(menu->object().Find("SafeArea/MenuButtons/Settings"));
            }
            if (tap(settings->object().Find("Area/Panel/Close"))) {
                m_visit = Visit::DONE;
                return true;
            }
            return false;
        case Visit::DONE:
            break;
    }
    return false;
}

// ---- Frames ---------------------------------------------------------------------------------

void AutoPlayer::Update(Game& game) {
    const double now = game.engine().world().time().time();
    switch (m_mode) {
        case Mode::DRAG:
            UpdateDrag(game, now);
            break;
        case Mode::TAPS:
            UpdateTaps(game, now);
            break;
        case Mode::KEYS:
            UpdateKeys(game, now);
            break;
    }
}

void AutoPlayer::Tap(Game& game, const engine::SceneObject& object) {
    const engine::Vec2 window = ScreenGeometry::WindowCenter(object, game.engine().screen().height);
    // Both events go out in the same frame at the same point, with no movement between them.
    game.engine().input().Push({engine::PointerInput::Type::DOWN, PointerId, window});
    game.engine().input().Push({engine::PointerInput::Type::UP, PointerId, window});
}

void AutoPlayer::UpdateDrag(Game& game, double now) {
    engine::Engine& engine = game.engine();
    if (m_state == State::DRAGGING) {
        // Held to 1 so that a late frame cannot overshoot: the last move lands exactly on m_to
        // before the release is pushed there. At a quarter of the time the eased value is 0.0625 x
        // 2.5, about 0.16 of the way.
        const float t = std::min(1.0f, static_cast<float>(now - m_stateStart) / DragDuration);
        // Eased in and out, as a hand moves.
        const float eased = t * t * (3 - 2 * t);
        engine.input().Push(
            {engine::PointerInput::Type::MOVE, PointerId, m_from + (m_to - m_from) * eased});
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
    if (StepVisit(game)) {
        m_stateStart = now;
        return;
    }
    const Goal goal = NextGoal(game, now);
    // The pause is not restarted here, so an empty goal is asked for again on the next frame.
    if (!goal.press) {
        return;
    }
    m_stateStart = now;
    // A goal without a second object is a button, which needs a tap and no drag.
    if (!goal.then) {
        Tap(game, *goal.press);
        return;
    }
    const int height = engine.screen().height;
    // Both ends are fixed when the picture is pressed; the drag does not follow a silhouette that
    // moves afterwards.
    m_from = ScreenGeometry::WindowCenter(*goal.press, height);
    m_to = ScreenGeometry::WindowCenter(*goal.then, height);
    engine.input().Push({engine::PointerInput::Type::DOWN, PointerId, m_from});
    m_state = State::DRAGGING;
}

void AutoPlayer::UpdateTaps(Game& game, double now) {
    if (now - m_stateStart < Pause) {
        return;
    }
    // Set by the previous step when it tapped a picture. If the silhouette has gone since, the
    // reference gives null and a new goal is chosen instead.
    if (engine::SceneObject* silhouette = m_then.get()) {
        // The picture was lifted by the last tap; now its silhouette.
        Tap(game, *silhouette);
        m_then.reset();
        m_stateStart = now;
        ++m_dropsMade;
        return;
    }
    const Goal goal = NextGoal(game, now);
    if (goal.press) {
        Tap(game, *goal.press);
        // Empty after a button, so the next step looks for a fresh goal.
        m_then = goal.then;
        m_stateStart = now;
    }
}

// Walks the focus to the target with one key per KeyPause and presses Enter on arrival. A picture
// takes two such walks: one to the picture, then one to the silhouette kept in m_then.
void AutoPlayer::UpdateKeys(Game& game, double now) {
    if (now - m_stateStart < KeyPause) {
        return;
    }
    engine::Engine& engine = game.engine();
    const engine::FocusSystem& focus = engine.eventSystem().focus();
    engine::SceneObject* target = m_then.get();
    const bool placing = target != nullptr;
    if (!placing) {
        target = NextGoal(game, now).press.get();
    }
    if (target == nullptr) {
        return;
    }
    m_stateStart = now;
    using Key = engine::KeyInput::Key;
    // A focus whose ring is hidden counts as none, so the walk starts with Tab.
    engine::SceneObject* focused = focus.ringVisible() ? focus.focused() : nullptr;
    if (focused == target) {
        if (!placing) {
            // Asked for before Enter is pushed, while the picture still counts as resting. For a
            // button it comes back empty.
            m_then = NextGoal(game, now).then;
        } else {
            m_then.reset();
            ++m_dropsMade;
        }
        engine.input().PushKey({Key::ENTER});
        return;
    }
    // A new target starts again with the arrows and a count of zero; once Tab has taken over, it
    // stays until the target changes.
    if (!(m_keyTarget.get() == target)) {
        m_keyTarget = target;
        m_useTab = false;
        m_arrows = 0;
    } else if ((focused != nullptr && m_keyFrom.get() == focused) || m_arrows >= MaxArrows) {
        // The arrows lead nowhere, or round in a circle: Tab goes through everything.
        m_useTab = true;
    }
    // Remembers where the focus stood when this key was sent; finding it there again at the next
    // step means that the key did not move it.
    m_keyFrom = focused;
    if (focused == nullptr || m_useTab) {
        engine.input().PushKey({Key::TAB});
        return;
    }
    const int height = engine.screen().height;
    // The longer axis picks the arrow: a way of (120, -40) gives RIGHT and (30, -200) gives UP,
    // while a tie goes sideways.
    const engine::Vec2 way = ScreenGeometry::WindowCenter(*target, height) -
                             ScreenGeometry::WindowCenter(*focused, height);
    // Window pixels have y downwards.
    const Key key = std::fabs(way.x) >= std::fabs(way.y) ? (way.x > 0 ? Key::RIGHT : Key::LEFT)
                                                         : (way.y > 0 ? Key::DOWN : Key::UP);
    engine.input().PushKey({key});
    // Counts arrows towards one target, which bounds the walk when the focus keeps moving without
    // ever arriving.
    ++m_arrows;
}
