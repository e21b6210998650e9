// A component that writes each lifecycle step it receives into a shared journal, as
// "<object name>.<step>", so that tests can check the order of steps across objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace test {

using Journal = std::vector<std::string>;

class Probe : public engine::Component {
public:
    explicit Probe(Journal& journal) : m_journal(journal) {}

    std::function<void()> onEnable;
    std::function<void()> onUpdate;

protected:
    void OnCreate() override { Write("create"); }
    void OnEnable() override {
        Write("enable");
        if (onEnable) {
            onEnable();
        }
    }
    void OnFirstFrame() override { Write("first"); }
    void OnUpdate() override {
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDisable() override { Write("disable"); }
    void OnDestroy() override { Write("destroy"); }
    void OnRectSizeChanged() override { Write("size"); }
    void OnParentChanged() override { Write("parent"); }

private:
    void Write(const char* step) { m_journal.push_back(std::string(name()) + "." + step); }

    Journal& m_journal;
};

}  // namespace test
