// Input as a backend reports it: the mouse and every touch finger are separate pointers, each
// with its own id, at window pixels with y downwards; the keys that move the focus and press
// what it is on; and "back". The backend pushes events as they arrive; the engine's event
// system takes them at the start of the next frame.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

struct PointerInput {
    enum class Type { DOWN, MOVE, UP, CANCEL, WHEEL };

    // The mouse's id; touch fingers get ids from FirstFingerId up. The keyboard, which presses
    // what the focus is on, counts as one more pointer where a press is remembered per pointer.
    static constexpr int MouseId = 0;
    static constexpr int FirstFingerId = 1;
    static constexpr int KeyboardId = -1;

    Type type = Type::MOVE;
    int pointerId = MouseId;
    Vec2 position{0, 0};
    // Wheel movement for WHEEL, in lines (positive y: away from the user).
    Vec2 wheel{0, 0};
};

// A key that plays the game without a pointer: arrows and Tab move the focus, Enter and Space
// press what it is on. Escape is "back", not a key here.
struct KeyInput {
    enum class Key { UP, DOWN, LEFT, RIGHT, TAB, ENTER, SPACE };

    Key key = Key::TAB;
    // Shift was held (Shift+Tab goes backwards).
    bool shift = false;
};

class InputQueue {
public:
    // Room for the events of a busy frame (a fast mouse, several fingers), on both sides of
    // the hand-over, so that a frame with more events than the ones before does not allocate.
    static constexpr std::size_t ReservedEvents = 64;

    InputQueue() { m_pending.reserve(ReservedEvents); }

    void Push(const PointerInput& input) { m_pending.push_back(input); }
    // Hands the pending events over; `out` keeps its storage between frames.
    void TakeAll(std::vector<PointerInput>& out) {
        out.swap(m_pending);
        m_pending.clear();
        m_pending.reserve(ReservedEvents);
    }
    bool empty() const { return m_pending.empty() && m_keys.empty(); }

    void PushKey(const KeyInput& key) { m_keys.push_back(key); }
    void TakeKeys(std::vector<KeyInput>& out) {
        out.swap(m_keys);
        m_keys.clear();
    }

    // "Back" (Escape on a desktop, the back button on a phone), taken once per frame.
    void PushBack() { m_back = true; }
    bool backPending() const { return m_back; }
    bool TakeBack() {
        const bool back = m_back;
        m_back = false;
        return back;
    }

private:
    std::vector<PointerInput> m_pending;
    std::vector<KeyInput> m_keys;
    bool m_back = false;
};

}  // namespace engine
