// The keyboard's way through the screen: one focused object at a time, among those that can
// be pressed now. The candidates are the active objects with a focusable component that says
// it can take the focus (IFocusable) and that a pointer pressing their centre would reach, so
// nothing covered by an overlay or clipped away is ever focused. Arrow keys move to the
// nearest candidate in that direction (a focused slider takes left and right itself), Tab and
// Shift+Tab go through them in reading order (rows from the top, left to right in a row), and
// Enter and Space press the focused one.
//
// The ring that shows the focus is visible only after a key: the first key press only shows
// it where the focus is (a child never presses what they cannot see), and the next pointer
// press hides it, so it never clutters a touch screen. When the focused object stops being a
// candidate (pressed away, covered, gone) while the ring shows, the focus moves to the nearest
// candidate. The event system owns one and calls it from Process every frame, on the main
// thread.
#pragma once

#include <optional>
#include <vector>

#include "engine/backend/Input.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class EventSystem;
class IFocusable;
class World;

class FocusSystem {
public:
    explicit FocusSystem(EventSystem& events) : m_events(events) {}

    // The focused object while the ring shows, it can take the focus and nothing covers it (as
    // of the last update), or nullptr.
    SceneObject* focused() const;
    // Whether the ring shows (a key was pressed since the last pointer press).
    bool ringVisible() const { return m_ringVisible; }
    // Moves the focus there (nullptr clears it); the ring's visibility is unchanged.
    void SetFocus(SceneObject* object);

    // ---- Called by the event system
    void OnKey(const KeyInput& key, World& world);
    void OnPointerPress() { m_ringVisible = false; }
    // Once per frame, after the input: keeps a shown ring on a candidate.
    void Update(World& world);

    struct Candidate {
        Ref<SceneObject> object;
        // The object's bounds on screen, in pixels with y up.
        Rect screenRect;
    };
    // The objects the focus may go to now, in reading order. `out` keeps its storage.
    void Candidates(World& world, std::vector<Candidate>& out);

private:
    static IFocusable* FocusableOf(const SceneObject& object);
    bool Reachable(World& world, const SceneObject& object);
    // The candidate closest to `point`, or to the first in reading order without one.
    SceneObject* Nearest(std::optional<Vec2> point) const;
    SceneObject* InDirection(const Rect& from, Vec2 direction) const;
    SceneObject* Next(bool backwards) const;

    EventSystem& m_events;
    Ref<SceneObject> m_focused;
    // Where the focus last was on screen, to pick up from when its object goes away.
    std::optional<Vec2> m_lastPosition;
    bool m_ringVisible = false;
    // The focused object could be pressed at the last update (nothing covers it).
    bool m_reachable = false;
    std::vector<Candidate> m_candidates;
};

}  // namespace engine
