/*
 * Sorts one SDL event at a time into either an entry on the engine's input queue or an action
 * returned to the caller, not both. Mouse positions are scaled by the ratio computed in setScale
 * and touch positions by the drawable size itself, so setScale has to run before the first pointer
 * event. Two things outlast a call: the last mouse position, which wheel events borrow, and the
 * table of fingers that are down, which ties SDL's pair of ids to one pointer id from a finger's
 * down to its up.
 */
#include "backends/sdl/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>

namespace sdl {

using engine::PointerInput;

void SdlEventTranslator::setScale(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    m_drawableSize = {static_cast<float>(drawableSize.x), static_cast<float>(drawableSize.y)};
    // A window of 800x600 with a drawable of 1600x1200 gives a factor of 2, so a mouse at (100,
    // 50) lands on pixel (200, 100). A side of zero gets the factor 1 instead of a division by
    // zero.
    m_windowToPixels = {windowSize.x > 0 ? m_drawableSize.x / static_cast<float>(windowSize.x) : 1,
                        windowSize.y > 0 ? m_drawableSize.y / static_cast<float>(windowSize.y) : 1};
}

engine::Vec2 SdlEventTranslator::FromWindow(float x, float y) const {
    return {x * m_windowToPixels.x, y * m_windowToPixels.y};
}

// SDL gives touch positions as fractions of the window, so they skip the window ratio: (0.5, 0.25)
// on a 1600x1200 drawable is (800, 300).
engine::Vec2 SdlEventTranslator::FromTouch(float x, float y) const {
    return {x * m_drawableSize.x, y * m_drawableSize.y};
}

SdlEventTranslator::Action SdlEventTranslator::Translate(const SDL_Event& event,
                                                         engine::InputQueue& input) {
    switch (event.type) {
        case SDL_QUIT:
            return Action::QUIT;
        // Phones and tablets: after these the process may be stopped or killed unannounced.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            return Action::SUSPEND;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Action::QUIT;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                    return Action::REDRAW;
                default:
                    return Action::NONE;
            }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
        case SDL_DISPLAYEVENT:
            return Action::REDRAW;
        case SDL_KEYDOWN: {
            const bool repeat = event.key.repeat != 0;
            using Key = engine::KeyInput::Key;
            const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            // `repeats` says whether the key also counts while held down: the arrows and Tab step
            // on with each key repeat, Enter and Space do not. It returns NONE in both cases so
            // that each case below can return its result directly.
            const auto push = [&](Key key, bool repeats) {
                if (repeats || !repeat) {
                    input.PushKey({key, shift});
                }
                return Action::NONE;
            };
            switch (event.key.keysym.sym) {
                case SDLK_UP:
                    return push(Key::UP, true);
                case SDLK_DOWN:
                    return push(Key::DOWN, true);
                case SDLK_LEFT:
                    return push(Key::LEFT, true);
                case SDLK_RIGHT:
                    return push(Key::RIGHT, true);
                case SDLK_TAB:
                    return push(Key::TAB, true);
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    return push(Key::ENTER, false);
                case SDLK_SPACE:
                    return push(Key::SPACE, false);
                default:
                    break;
            }
            // From here on a held key counts once; otherwise holding F11 would flip fullscreen
            // back and forth, and holding Escape would go back several times.
            if (repeat) {
                return Action::NONE;
            }
            switch (event.key.keysym.sym) {
                case SDLK_F11:
                    return Action::TOGGLE_FULLSCREEN;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    input.PushBack();
                    return Action::NONE;
                default:
                    return Action::NONE;
            }
        }
        case SDL_MOUSEMOTION:
            // Leaving before m_mouse is written also keeps a touch from moving the place where the
            // next wheel turn lands.
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return Action::NONE;
            }
            m_mouse =
                FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.Push({PointerInput::Type::MOVE, PointerInput::MouseId, m_mouse, {0, 0}});
            return Action::NONE;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return Action::NONE;
            }
            m_mouse =
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input.Push({event.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Type::DOWN
                                                          : PointerInput::Type::UP,
                        PointerInput::MouseId,
                        m_mouse,
                        {0, 0}});
            return Action::NONE;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return Action::NONE;
            }
            // SDL negates the amounts when the system scrolls in the flipped direction; negating
            // again undoes it, so a flipped -1 arrives as 1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // The position is the one left by the last real motion or left button event, or (0, 0)
            // before either.
            input.Push({PointerInput::Type::WHEEL,
                        PointerInput::MouseId,
                        m_mouse,
                        {event.wheel.preciseX * flip, event.wheel.preciseY * flip}});
            return Action::NONE;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            if (touch.touchId == SDL_MOUSE_TOUCHID) {
                return Action::NONE;
            }
            const engine::Vec2 position = FromTouch(touch.x, touch.y);
            if (event.type == SDL_FINGERDOWN) {
                const int id = FingerDown(touch.touchId, touch.fingerId);
                input.Push({PointerInput::Type::DOWN, id, position, {0, 0}});
                return Action::NONE;
            }
            const int id = FingerPointer(touch.touchId, touch.fingerId);
            if (id < 0) {
                return Action::NONE;  // a finger that was down before the window saw it
            }
            if (event.type == SDL_FINGERMOTION) {
                input.Push({PointerInput::Type::MOVE, id, position, {0, 0}});
            } else {
                // The id is looked up and the UP queued before the finger is forgotten. A later
                // finger may then take the same id, and its DOWN comes after this UP in the queue.
                input.Push({PointerInput::Type::UP, id, position, {0, 0}});
                FingerUp(touch.touchId, touch.fingerId);
            }
            return Action::NONE;
        }
        default:
            return Action::NONE;
    }
}

int SdlEventTranslator::FingerDown(std::int64_t touch, std::int64_t finger) {
    // A second down for a finger already in the table keeps its id, so the table holds one entry
    // for each finger and FingerUp frees the id for good.
    if (const int known = FingerPointer(touch, finger); known >= 0) {
        return known;
    }
    // Counts up to the first id that no finger holds: with the first and third ids taken, the new
    // finger gets the second. Ids stay small however many touches come and go.
    int id = PointerInput::FirstFingerId;
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const Finger& f) { return f.pointerId == id; })) {
        ++id;
    }
    m_fingers.push_back({touch, finger, id});
    return id;
}

int SdlEventTranslator::FingerPointer(std::int64_t touch, std::int64_t finger) const {
    for (const Finger& f : m_fingers) {
        // Both ids must match, so equal finger numbers on two touch devices stay separate
        // pointers.
        if (f.touch == touch && f.finger == finger) {
            return f.pointerId;
        }
    }
    return -1;
}

void SdlEventTranslator::FingerUp(std::int64_t touch, std::int64_t finger) {
    std::erase_if(m_fingers,
                  [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
}

}  // namespace sdl
