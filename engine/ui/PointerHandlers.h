// What a component implements, alongside engine::Component, to hear one pointer's events, and
// the data each event carries. The event system (EventSystem.h) picks the topmost raycast
// target under the pointer and, for each kind of event, calls every active handler of that kind
// on the target or on its nearest ancestor that has one. Handlers are called on the main thread,
// at the start of a frame, before the world steps; the data is the pointer's own record, so a
// handler must not keep a reference to it past the call (keep the Refs it holds instead).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct PointerEventData {
    // PointerInput::MouseId, or a touch finger's id.
    int pointerId = 0;
    // Where the pointer is, in screen pixels with y upwards (world space of every canvas).
    Vec2 position{0, 0};
    // Movement since the pointer's previous event, in screen pixels.
    Vec2 delta{0, 0};
    // Where the pointer went down.
    Vec2 pressPosition{0, 0};
    // Wheel movement of a scroll event, in lines; positive y is away from the user.
    Vec2 scrollDelta{0, 0};
    // The raycast target under the pointer at its latest press, release or wheel.
    Ref<SceneObject> hit;
    // The object whose handler took the press; emptied when a drag of another object begins.
    Ref<SceneObject> pointerPress;
    // The object whose handlers get this press's drag events.
    Ref<SceneObject> pointerDrag;
    // A drag began (the pointer moved past the threshold): the release will not click.
    bool dragging = false;
    // Still a tap: released over the pressed handler, it clicks.
    bool eligibleForClick = false;
    // A potential-drag handler clears this to begin its drag at the first movement (a slider).
    bool useDragThreshold = true;
};

// One interface per kind of event. Implement them on a class derived from engine::Component;
// the event system finds them with dynamic_cast and calls only active, enabled components.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Called on the object that took the press, wherever the pointer is released, and when a drag
// of another object (a scroll view around a button) takes the pointer over.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A press and a release over the same handler, with no drag between them.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Called at the press on the object that would get the drag: a scroll view stops its inertia
// here, a slider clears useDragThreshold.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

// Once per press, when the pointer first moves past the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

// Every movement of a dragging pointer, with its delta since the previous event. The nearest
// drag handler decides which object a press can drag: a button inside a scroll view lets the
// drag bubble to the scroll view.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

// The release (or cancellation) of a pointer that was dragging.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// The mouse wheel over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
