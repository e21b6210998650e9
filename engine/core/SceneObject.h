// A node of the scene: a name, its own active flag, a parent, ordered children, ordered
// components and its element rectangle. The world owns every object in stable storage;
// create them with World::CreateObject and keep them across frames only as Ref<SceneObject>.
// Destroy takes effect for lookups at once (Refs read empty, the object leaves its parent) and
// frees the memory at the end of the frame.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ElementRect.h"

namespace engine {

class World;

class SceneObject : public Handled {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    World& world() const { return m_world; }
    ElementRect& rect() { return m_rect; }
    const ElementRect& rect() const { return m_rect; }

    // ---- Activation
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Runs the created, enabled or disabled steps of the affected components inside the call.
    void SetActive(bool active);

    // ---- Hierarchy
    SceneObject* parent() const { return m_parent; }
    const std::vector<SceneObject*>& children() const { return m_children; }
    // Moves this object under `parent` (nullptr: a root), at `index` among its children (-1:
    // last), keeping its local layout values. Activation follows the new parent.
    void SetParent(SceneObject* parent, int index = -1);
    int siblingIndex() const;
    // Moves this object after its siblings, so that it draws on top of them; its parent stays.
    void SetAsLastSibling();
    // A child by name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    bool destroyed() const { return m_destroyed; }

    // ---- Components
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->m_updates = detail::UpdateProbe<T>::overridden;
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : m_components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }
    // On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* object = this; object != nullptr; object = object->m_parent) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // The first on this object or a descendant, in hierarchy order, active or not.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const SceneObject* child : m_children) {
            if (T* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // On this object and all its descendants, in hierarchy order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (const auto& component : m_components) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                out.push_back(found);
            }
        }
        for (const SceneObject* child : m_children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class World;
    void Attach(std::unique_ptr<Component> component);

    World& m_world;
    std::string m_name;
    bool m_activeSelf = true;
    bool m_destroyed = false;
    bool m_touched = false;     // changed during the open build
    std::size_t m_ownedAt = 0;  // its place in the world's list of owned objects
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    ElementRect m_rect;
};

}  // namespace engine
