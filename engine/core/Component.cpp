/*
 * Forwards a component's requests to its object and, through that, to the world's activity record
 * and scheduler. The object pointer is null during construction, so a constructor can use none of
 * these forwards.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const {
    return m_object->world();
}
ElementRect& Component::rect() const {
    return m_object->rect();
}
std::string_view Component::name() const {
    return m_object->name();
}

void Component::MarkChanged() const {
    world().activity().MarkChanged();
}

void Component::MarkTreeChanged() const {
    world().activity().MarkTreeChanged();
}

void Component::RequestFrame() const {
    world().activity().RequestFrame();
}

void Component::setEnabled(bool value) {
    if (m_enabled == value) {
        return;
    }
    // Stored before Refresh, which works from the new state; on a destroyed object only the flag
    // changes.
    m_enabled = value;
    if (!m_object->destroyed()) {
        world().Refresh(*m_object);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_active) {
        Log::Error("A routine cannot start on '" + std::string(name()) +
                   "' while it is inactive: activate the object first");
        return {};
    }
    // Passing this component as the owner is what lets StopAllRoutines find the routine later.
    return world().scheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    world().scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    world().scheduler().StopAllOwnedBy(this);
}

}  // namespace engine
