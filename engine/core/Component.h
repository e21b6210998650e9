// Base of every behaviour attached to a scene object. The world calls the lifecycle steps:
//
//   OnCreate      once, the first time the component becomes active (object active in the
//                 hierarchy and the component enabled), inside the activating call
//   OnEnable      each time it becomes active, inside the activating call, after OnCreate
//   OnFirstFrame  once, at the start of the next frame after its first OnEnable
//   OnUpdate      every frame while active, before the routines step
//   OnDisable     each time it stops being active, inside the deactivating call; its routines
//                 are stopped right after
//   OnDestroy     when it is destroyed, if OnCreate ran
//
// Over a subtree (and over a whole scene at load) every OnCreate runs before any OnEnable, each
// in hierarchy order (parents first, components in the order they were added); OnDisable runs
// in the same order. Callbacks run only where the effective state changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/routine/Scheduler.h"

namespace engine {

class SceneObject;
class Component;

namespace detail {

// Whether T, or a class between it and Component, has an update step of its own: the world
// steps only those each frame.
template <class T>
struct UpdateProbe : T {
    static constexpr bool overridden =
        !std::is_same_v<decltype(&UpdateProbe::OnUpdate), void (Component::*)()>;
};

}  // namespace detail

class World;
class ElementRect;

class Component : public Handled {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *m_object; }
    World& world() const;
    ElementRect& rect() const;
    std::string_view name() const;

    // The component's own switch; it is active when enabled and its object is active in the
    // hierarchy.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const { return m_active; }

    // What the canvas walk does with the component (see CanvasWalk.h): told once by the kinds
    // it knows, so that no walk asks every component its type on every frame.
    enum class WalkRole : std::uint8_t { NONE, GRAPHIC, MASK };
    WalkRole walkRole() const { return m_walkRole; }

    // ---- Routines
    // Runs the routine's first step now. A component that is not active refuses (and logs),
    // returning an empty handle, since deactivation would stop the routine anyway.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    // What is drawn changed (a field that shapes a layout or a drawing), or this component
    // keeps moving without input and wants the next frame: see Activity.h.
    void MarkChanged() const;
    void RequestFrame() const;
    // Called by the constructors of the kinds the canvas walk knows.
    void setWalkRole(WalkRole role) { m_walkRole = role; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The object's rectangle changed size (seen by the frame's layout pass).
    virtual void OnRectSizeChanged() {}
    // The object was moved under another parent.
    virtual void OnParentChanged() {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_active = false;
    bool m_created = false;
    bool m_firstFrameDone = false;
    bool m_firstFrameQueued = false;
    WalkRole m_walkRole = WalkRole::NONE;
    bool m_updates = true;  // has an update step of its own (see detail::UpdateProbe)
};

}  // namespace engine
