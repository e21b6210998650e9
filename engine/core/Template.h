// A stored recipe of an object tree: which objects exist under the new root, their components
// and their fields, as an editor would have saved them. World::Instantiate runs it under a
// parent and then activates the new tree, so its created steps all run before its enabled steps.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class SceneObject;

class Template {
public:
    // Builds the tree under `parent` and returns its root.
    using Builder = std::function<SceneObject&(SceneObject& parent)>;

    Template() = default;
    Template(std::string name, Builder builder)
        : m_name(std::move(name)), m_builder(std::move(builder)) {}

    const std::string& name() const { return m_name; }
    explicit operator bool() const { return static_cast<bool>(m_builder); }
    SceneObject& Build(SceneObject& parent) const { return m_builder(parent); }

private:
    std::string m_name;
    Builder m_builder;
};

}  // namespace engine
