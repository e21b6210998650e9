// A scripted keyboard for tests: it pushes focus keys into the engine's queue, the way a
// backend does, and steps a frame after each so that the focus system takes it.
#pragma once

#include <functional>

#include "engine/Engine.h"

namespace test {

class ScriptedKeyboard {
public:
    using StepFunction = std::function<void(float deltaTime)>;
    using Key = engine::KeyInput::Key;

    ScriptedKeyboard(engine::Engine& engine, StepFunction step)
        : m_engine(engine), m_step(std::move(step)) {}

    void Press(Key key, bool shift = false) {
        m_engine.input().PushKey({key, shift});
        m_step(1.0f / 60.0f);
    }
    // The object the focus is on (nullptr without one) and whether its ring shows.
    engine::SceneObject* focused() const { return m_engine.eventSystem().focus().focused(); }
    bool ringVisible() const { return m_engine.eventSystem().focus().ringVisible(); }

private:
    engine::Engine& m_engine;
    StepFunction m_step;
};

}  // namespace test
