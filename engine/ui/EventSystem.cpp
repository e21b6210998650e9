#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

template <class Handler>
bool HasHandler(const SceneObject& object) {
    for (const auto& component : object.components()) {
        if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with an active handler of this kind.
template <class Handler>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (SceneObject* object = start; object != nullptr; object = object->parent()) {
        if (HasHandler<Handler>(*object)) {
            return object;
        }
    }
    return nullptr;
}

// Calls every active handler of this kind on the target. A handler may destroy or deactivate
// the target, or add components to it, so the target and its list are looked at again after
// each call.
template <class Handler, class Call>
void Execute(const Ref<SceneObject>& target, Call call) {
    for (std::size_t i = 0;; ++i) {
        SceneObject* object = target.get();
        if (object == nullptr || i >= object->components().size()) {
            return;
        }
        Component* component = object->components()[i].get();
        if (!component->isActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<Handler*>(component)) {
            call(*handler);
        }
    }
}

// The point in the element's own space, through the flat (x, y) part of its transform; a
// collapsed element (zero scale) contains nothing.
bool ContainsPoint(const SceneObject& object, const glm::mat4& toWorld, Vec2 point) {
    const float a = toWorld[0][0], b = toWorld[0][1];
    const float c = toWorld[1][0], d = toWorld[1][1];
    const float determinant = a * d - b * c;
    if (std::fabs(determinant) < 1e-12f) {
        return false;
    }
    const Vec2 p = point - Vec2{toWorld[3][0], toWorld[3][1]};
    const Vec2 local{(d * p.x - c * p.y) / determinant, (a * p.y - b * p.x) / determinant};
    return object.rect().rect().Contains(local);
}

}  // namespace

// ---- Frame ----------------------------------------------------------------------------------

void EventSystem::Process(InputQueue& input, World& world, int screenHeight) {
    if (input.empty()) {
        m_focus.Update(world);
        return;
    }
    input.TakeAll(m_events);
    input.TakeKeys(m_keys);
    m_world = &world;
    const float height = static_cast<float>(screenHeight);
    for (const PointerInput& event : m_events) {
        const Vec2 position{event.position.x, height - event.position.y};
        // A position that is not a number (a driver's glitch) says nothing of where the pointer
        // is: a press, movement or wheel there is dropped, a release happens where it last was.
        if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
            if (event.type == PointerInput::Type::UP || event.type == PointerInput::Type::CANCEL) {
                if (Pointer* pointer = FindPointer(event.pointerId)) {
                    Release(*pointer, event.type == PointerInput::Type::UP);
                }
            }
            continue;
        }
        if (event.pointerId == PointerInput::MouseId) {
            m_mousePosition = position;
        }
        switch (event.type) {
            case PointerInput::Type::DOWN: {
                Pointer& pointer = AcquirePointer(event.pointerId);
                if (pointer.down) {
                    // A second press without a release (a lost event): the first ends unclicked.
                    Release(pointer, false);
                }
                Press(pointer, position);
                break;
            }
            case PointerInput::Type::MOVE:
                if (Pointer* pointer = FindPointer(event.pointerId)) {
                    Move(*pointer, position);
                }
                break;
            case PointerInput::Type::UP:
                if (Pointer* pointer = FindPointer(event.pointerId)) {
                    // A release elsewhere than the last movement moved there first.
                    Move(*pointer, position);
                    Release(*pointer, true);
                }
                break;
            case PointerInput::Type::CANCEL:
                if (Pointer* pointer = FindPointer(event.pointerId)) {
                    Release(*pointer, false);
                }
                break;
            case PointerInput::Type::WHEEL:
                Scroll(event.pointerId, position, event.wheel);
                break;
        }
    }
    m_events.clear();
    for (const KeyInput& key : m_keys) {
        m_focus.OnKey(key, world);
    }
    m_keys.clear();
    m_focus.Update(world);
    m_world = nullptr;
}

// ---- Pointers -------------------------------------------------------------------------------

EventSystem::Pointer* EventSystem::FindPointer(int pointerId) {
    for (Pointer& pointer : m_pointers) {
        if (pointer.down && pointer.data.pointerId == pointerId) {
            return &pointer;
        }
    }
    return nullptr;
}

const EventSystem::Pointer* EventSystem::FindPointer(int pointerId) const {
    for (const Pointer& pointer : m_pointers) {
        if (pointer.down && pointer.data.pointerId == pointerId) {
            return &pointer;
        }
    }
    return nullptr;
}

EventSystem::Pointer& EventSystem::AcquirePointer(int pointerId) {
    if (Pointer* pointer = FindPointer(pointerId)) {
        return *pointer;
    }
    // Released records are reused, so that fingers coming and going never grow the list.
    Pointer* free = nullptr;
    for (Pointer& pointer : m_pointers) {
        if (!pointer.down) {
            free = &pointer;
            break;
        }
    }
    if (free == nullptr) {
        free = &m_pointers.emplace_back();
    }
    free->data.pointerId = pointerId;
    return *free;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return FindPointer(pointerId) != nullptr;
}

bool EventSystem::IsDragging(int pointerId) const {
    const Pointer* pointer = FindPointer(pointerId);
    return pointer != nullptr && pointer->data.dragging;
}

std::optional<Vec2> EventSystem::PointerPosition(int pointerId) const {
    if (const Pointer* pointer = FindPointer(pointerId)) {
        return pointer->data.position;
    }
    return pointerId == PointerInput::MouseId ? m_mousePosition : std::nullopt;
}

void EventSystem::Press(Pointer& pointer, Vec2 position) {
    m_focus.OnPointerPress();
    PointerEventData& data = pointer.data;
    pointer.down = true;
    data.position = position;
    data.pressPosition = position;
    data.delta = {0, 0};
    data.scrollDelta = {0, 0};
    data.dragging = false;
    data.eligibleForClick = true;
    data.useDragThreshold = true;
    data.hit = Raycast(*m_world, position);
    data.pointerPress = FindHandlerObject<IPointerDownHandler>(data.hit.get());
    data.pointerDrag.reset();
    Execute<IPointerDownHandler>(data.pointerPress,
                                 [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!data.pointerPress) {
        // A click handler needs no down handler to be tapped.
        data.pointerPress = FindHandlerObject<IPointerClickHandler>(data.hit.get());
    }
    data.pointerDrag = FindHandlerObject<IDragHandler>(data.hit.get());
    Execute<IInitializePotentialDragHandler>(
        data.pointerDrag,
        [&data](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(Pointer& pointer, Vec2 position) {
    PointerEventData& data = pointer.data;
    data.delta = position - data.position;
    if (data.delta == Vec2{0, 0}) {
        return;
    }
    data.position = position;
    if (!data.dragging && data.pointerDrag) {
        const Vec2 moved = position - data.pressPosition;
        const float threshold = dragThresholdPixels();
        if (!data.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
            data.dragging = true;
            data.eligibleForClick = false;
            Execute<IBeginDragHandler>(data.pointerDrag,
                                       [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        }
    }
    if (!data.dragging) {
        return;
    }
    if (data.pointerPress && !(data.pointerPress == data.pointerDrag)) {
        // The drag took the pointer over: a pressed button inside a scroll view lets go.
        const Ref<SceneObject> pressed = data.pointerPress;
        data.pointerPress.reset();
        Execute<IPointerUpHandler>(pressed, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    Execute<IDragHandler>(data.pointerDrag, [&data](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Pointer& pointer, bool mayClick) {
    PointerEventData& data = pointer.data;
    data.delta = {0, 0};
    Execute<IPointerUpHandler>(data.pointerPress,
                               [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (mayClick) {
        data.hit = Raycast(*m_world, data.position);
        SceneObject* released = FindHandlerObject<IPointerClickHandler>(data.hit.get());
        if (data.eligibleForClick && released != nullptr && data.pointerPress.get() == released) {
            Execute<IPointerClickHandler>(
                data.pointerPress, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag,
                                 [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    pointer.down = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.pointerDrag.reset();
}

void EventSystem::Scroll(int pointerId, Vec2 position, Vec2 wheel) {
    PointerEventData& data = m_scrollData;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    data.delta = {0, 0};
    data.scrollDelta = wheel;
    data.hit = Raycast(*m_world, position);
    const Ref<SceneObject> target = FindHandlerObject<IScrollHandler>(data.hit.get());
    Execute<IScrollHandler>(target, [&data](IScrollHandler& h) { h.OnScroll(data); });
}

// ---- Raycast --------------------------------------------------------------------------------

SceneObject* EventSystem::Raycast(World& world, Vec2 screenPoint) {
    // The same canvases in the same order as the canvas renderer draws them; the last graphic
    // hit in that order is the one drawn on top.
    Canvas::CollectInDrawOrder(world, m_canvases);
    SceneObject* hit = nullptr;
    WalkCanvases(
        m_canvases,
        [&](Graphic& graphic, const glm::mat4& toWorld, const Clip&) {
            // Later graphics draw on top, so the last one under the point wins.
            if (graphic.raycastTarget() && ContainsPoint(graphic.object(), toWorld, screenPoint)) {
                hit = &graphic.object();
            }
        },
        // Nothing below a mask that excludes the point can be hit.
        [&](const Clip& clip) { return clip.Contains(screenPoint); });
    return hit;
}

}  // namespace engine
