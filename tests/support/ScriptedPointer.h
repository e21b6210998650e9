// A scripted mouse or finger for tests: it pushes pointer input into the engine's queue, the
// way a backend does, and steps a frame after each action so that the event system delivers
// it. Positions are window pixels with y downwards (as a backend reports them), or a scene
// object, meaning the centre of its rectangle on screen, or the object's path from a root
// ("Canvas/Settings/Close"), which fails the test when nothing is there.
//
// Press, MoveTo, Release, Click and Drag step frames through the fixture. To move several
// fingers in the same frames, push with the Push... methods and step once, or use MoveTogether.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Engine.h"

namespace test {

class TestEngine;

class ScriptedPointer {
public:
    // Steps one frame of the given length.
    using StepFunction = std::function<void(float deltaTime)>;

    // Where to put the pointer.
    class Target {
    public:
        Target(engine::Vec2 windowPixels) : m_where(windowPixels) {}
        Target(const engine::SceneObject& object)
            : m_where(engine::Ref<const engine::SceneObject>(object)) {}
        Target(std::string_view path) : m_where(std::string(path)) {}
        Target(const char* path) : m_where(std::string(path)) {}

    private:
        friend class ScriptedPointer;
        std::variant<engine::Vec2, engine::Ref<const engine::SceneObject>, std::string> m_where;
    };

    explicit ScriptedPointer(TestEngine& fixture, int pointerId = engine::PointerInput::MouseId);
    ScriptedPointer(engine::Engine& engine, StepFunction step,
                    int pointerId = engine::PointerInput::MouseId);

    int pointerId() const { return m_pointerId; }
    // The last position pushed, in window pixels.
    engine::Vec2 position() const { return m_position; }
    bool pressed() const { return m_pressed; }
    // The length of each frame stepped (1/60 s unless set).
    float frameTime() const { return m_frameTime; }
    void setFrameTime(float seconds) { m_frameTime = seconds; }

    // The target in window pixels; a path that names no object fails the test.
    engine::Vec2 Resolve(const Target& target) const;

    // ---- Actions, each followed by the frames it needs
    void Press(const Target& at);
    void Press(float x, float y) { Press(engine::Vec2{x, y}); }
    // Moves in a straight line, one movement per frame, reaching `to` in the last one.
    void MoveTo(const Target& to, int frames = 1);
    void MoveTo(float x, float y, int frames = 1) { MoveTo(engine::Vec2{x, y}, frames); }
    void Release();
    void Cancel();
    // A press and a release at the same place, one frame each.
    void Click(const Target& at);
    // A press at `from`, movement over `seconds` to `to`, a release there.
    void Drag(const Target& from, const Target& to, float seconds);
    // Turns the wheel by `lines` (positive: away from the user) over the target.
    void Wheel(const Target& at, float lines);

    // ---- Input without stepping, for several pointers in one frame
    void PushDown(const Target& at);
    void PushMove(const Target& to);
    void PushUp();
    void StepFrame() { m_step(m_frameTime); }

    struct Move {
        ScriptedPointer& pointer;
        Target to;
    };
    // Moves every pointer to its target in the same `frames` frames, stepped through the first
    // pointer's fixture; all must drive the same engine.
    static void MoveTogether(std::initializer_list<Move> moves, int frames);

private:
    void Push(engine::PointerInput::Type type, engine::Vec2 position, engine::Vec2 wheel = {0, 0});

    engine::Engine& m_engine;
    StepFunction m_step;
    int m_pointerId;
    float m_frameTime = 1.0f / 60.0f;
    engine::Vec2 m_position{0, 0};
    bool m_pressed = false;
};

}  // namespace test
