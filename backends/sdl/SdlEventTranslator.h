// Turns SDL's events into the engine's input: the mouse as pointer MouseId and each touch
// finger as its own pointer (ids from FirstFingerId up, the smallest free one for each new
// finger), all at drawable pixels with y downwards. SDL's emulated events (the mouse events it
// makes from touches, and the touches it makes from the mouse) are dropped, so nothing arrives
// twice. The arrows, Tab (Shift+Tab backwards), Enter and Space are the focus keys (a held
// Enter or Space presses once); Escape and the phone's back button are "back"; what concerns the
// window itself (closing, F11, a moment to redraw, the app going to the background or being
// ended by the system) comes back as an action for the window's frame loop, which calls
// Translate for every event it polls and setScale whenever the window changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/Input.h"
#include "engine/core/Geometry.h"

union SDL_Event;

namespace sdl {

class SdlEventTranslator {
public:
    enum class Action { NONE, QUIT, TOGGLE_FULLSCREEN, REDRAW, SUSPEND };

    // The window's size in its own coordinates (those of mouse events) and its drawable size in
    // pixels (those of the canvas).
    void setScale(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    Action Translate(const SDL_Event& event, engine::InputQueue& input);

    int activeFingerCount() const { return static_cast<int>(m_fingers.size()); }

private:
    struct Finger {
        std::int64_t touch = 0;
        std::int64_t finger = 0;
        int pointerId = 0;
    };

    engine::Vec2 FromWindow(float x, float y) const;
    engine::Vec2 FromTouch(float x, float y) const;
    int FingerDown(std::int64_t touch, std::int64_t finger);
    // The pointer id of a finger that is down, or -1.
    int FingerPointer(std::int64_t touch, std::int64_t finger) const;
    void FingerUp(std::int64_t touch, std::int64_t finger);

    engine::Vec2 m_windowToPixels{1, 1};
    engine::Vec2 m_drawableSize{1, 1};
    engine::Vec2 m_mouse{0, 0};
    std::vector<Finger> m_fingers;
};

}  // namespace sdl
