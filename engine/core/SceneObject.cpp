/*
 * Keeps one node's place in the tree and reports its changes to the World, which does the
 * activation work. Changes to the active flag, parent or components end in World::Refresh, which
 * runs the lifecycle steps at once, or defers them while a build is open. Changes to order or
 * membership also clear m_updatesListed, so the next update pass lists components in the new
 * hierarchy order.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : m_world(world), m_name(std::move(name)), m_rect(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->m_parent) {
        if (!object->m_activeSelf) {
            return false;
        }
    }
    return !m_destroyed;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active || m_destroyed) {
        return;
    }
    m_activeSelf = active;
    m_world.activity().MarkChanged();
    m_world.Refresh(*this);
}

void SceneObject::SetParent(SceneObject* parent, int index) {
    if (m_destroyed) {
        return;
    }
    // The walk starts at the new parent itself, so making an object its own child is refused too.
    // A cycle would keep the parent walks here from ending.
    for (const SceneObject* p = parent; p != nullptr; p = p->m_parent) {
        if (p == this) {
            Log::Error("SceneObject::SetParent: '" + m_name +
                       "' cannot become a child of its own descendant; pick another parent");
            return;
        }
    }
    // Detached before the index is used, so the index counts the siblings without this object:
    // moving A to 1 in A, B, C gives B, A, C.
    m_world.Detach(*this);
    m_world.activity().MarkChanged();
    m_parent = parent;
    auto& siblings = parent != nullptr ? parent->m_children : m_world.m_roots;
    if (index < 0 || index > static_cast<int>(siblings.size())) {
        siblings.push_back(this);
    } else {
        siblings.insert(siblings.begin() + index, this);
    }
    m_world.m_updatesListed = false;
    // Runs before Refresh, so it reaches the components that were active under the old parent.
    for (auto& component : m_components) {
        if (component->m_active) {
            component->OnParentChanged();
        }
    }
    m_world.Refresh(*this);
}

int SceneObject::siblingIndex() const {
    const auto& siblings = m_parent != nullptr ? m_parent->m_children : m_world.roots();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    // Equals the sibling count when the object is not in the list, as after its destruction.
    return static_cast<int>(it - siblings.begin());
}

void SceneObject::SetAsLastSibling() {
    auto& siblings = m_parent != nullptr ? m_parent->m_children : m_world.m_roots;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end() && it + 1 != siblings.end()) {
        // Rotating keeps the others in order: moving B in A, B, C, D gives A, C, D, B.
        std::rotate(it, it + 1, siblings.end());
        m_world.activity().MarkChanged();
        m_world.m_updatesListed = false;
    }
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* child : m_children) {
        if (child->m_name == head) {
            // The first child with a matching name decides; a later namesake is not tried if the
            // rest of the path fails.
            return slash == std::string_view::npos ? child : child->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = m_parent; object != nullptr; object = object->m_parent) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // Set before Refresh, which reads the owner through object() and may run OnCreate and OnEnable
    // inside this call.
    component->m_object = this;
    m_components.push_back(std::move(component));
    m_world.m_updatesListed = false;
    if (!m_destroyed) {
        m_world.Refresh(*this);
    }
}

}  // namespace engine
