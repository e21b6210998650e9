// Turns the frame's pointer input into handler calls (see PointerHandlers.h). The engine owns
// one and calls Process in every Step after game time advanced and first-frame steps ran, and
// after "back", so handlers run before any update or routine step of that frame. Every pointer (the
// mouse, each finger) has its own record: two fingers drag two pictures at once.
//
// A press goes to the topmost raycast target under the pointer, in draw order: the last active
// graphic with raycastTarget() whose rectangle contains the point and that no RectMask above it
// clips away. For each kind of event the handler is looked up on that target or its nearest
// ancestor that has one, so a drag that starts on a button inside a scroll view drags the
// scroll view. The order for one press: down, potential-drag; on movement past the threshold
// begin-drag (and up to a pressed handler of another object, which then cannot click), then a
// drag per movement; at release up, click (released over the pressed handler without a drag),
// end-drag. Targets are held as Refs: a handler destroyed mid-drag simply gets no more events.
// Positions far off the screen are taken as they come (a drag may leave the window); ones that
// are not finite numbers are dropped, and a release there happens where the pointer last was.
#pragma once

#include "engine/ui/Clip.h"

#include <optional>
#include <vector>

#include "engine/backend/Input.h"
#include "engine/core/Geometry.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class World;
class SceneObject;
class Canvas;

class EventSystem {
public:
    EventSystem() : m_focus(*this) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // ---- Settings
    // How far a pointer moves from its press before a drag begins, in density-independent pixels.
    float dragThreshold() const { return m_dragThreshold; }
    void setDragThreshold(float pixels) { m_dragThreshold = pixels; }
    // Screen pixels per density-independent pixel; the backend sets it from the display (a phone
    // of 3× density needs 30 pixels of movement to begin a drag).
    float pixelDensity() const { return m_pixelDensity; }
    void setPixelDensity(float density) { m_pixelDensity = density > 0 ? density : 1.0f; }
    float dragThresholdPixels() const { return m_dragThreshold * m_pixelDensity; }

    // ---- Frame
    // Delivers every pointer event in the queue, in arrival order, then the keys to the focus
    // system (a pointer press hides the focus ring). `screenHeight` turns the backend's y-down
    // window pixels into y-up screen pixels. Called every frame, input or not.
    void Process(InputQueue& input, World& world, int screenHeight);

    // The topmost raycast target at a point in screen pixels (y up), or nullptr. For use at
    // once: keep the result as a Ref.
    SceneObject* Raycast(World& world, Vec2 screenPoint);

    // The keyboard's focus and its ring.
    FocusSystem& focus() { return m_focus; }
    const FocusSystem& focus() const { return m_focus; }

    // ---- Pointer state
    bool IsPointerDown(int pointerId) const;
    bool IsDragging(int pointerId) const;
    // Where a pointer is, in screen pixels (y up): a pressed pointer, or the mouse, which is
    // known between presses too once it has moved over the window. Empty otherwise.
    std::optional<Vec2> PointerPosition(int pointerId) const;

private:
    struct Pointer {
        bool down = false;
        PointerEventData data;
    };
    Pointer* FindPointer(int pointerId);
    const Pointer* FindPointer(int pointerId) const;
    Pointer& AcquirePointer(int pointerId);
    void Press(Pointer& pointer, Vec2 position);
    void Move(Pointer& pointer, Vec2 position);
    void Release(Pointer& pointer, bool mayClick);
    void Scroll(int pointerId, Vec2 position, Vec2 wheel);

    float m_dragThreshold = 10.0f;
    float m_pixelDensity = 1.0f;
    World* m_world = nullptr;
    std::vector<PointerInput> m_events;
    std::vector<KeyInput> m_keys;
    FocusSystem m_focus;
    std::vector<Pointer> m_pointers;
    PointerEventData m_scrollData;
    std::optional<Vec2> m_mousePosition;
    // Raycast scratch, kept so that a press allocates nothing.
    std::vector<Canvas*> m_canvases;
};

}  // namespace engine
