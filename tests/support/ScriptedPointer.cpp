/*
 * Turns scripted gestures into pointer input for the engine. A target is first resolved to window
 * pixels, Push queues the input and remembers its position, and StepFrame then lets the engine
 * take it. The Push... methods stop before the step, while the actions are built from them and
 * step as they go. A release or cancel carries no target of its own and happens at the remembered
 * position.
 */
#include "support/ScriptedPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/TestEngine.h"

namespace test {

using engine::PointerInput;
using engine::Vec2;

ScriptedPointer::ScriptedPointer(TestEngine& fixture, int pointerId)
    : ScriptedPointer(
          fixture.engine(), [&fixture](float deltaTime) { fixture.Step(deltaTime); }, pointerId) {}

ScriptedPointer::ScriptedPointer(engine::Engine& engine, StepFunction step, int pointerId)
    : m_engine(engine), m_step(std::move(step)), m_pointerId(pointerId) {}

Vec2 ScriptedPointer::Resolve(const Target& target) const {
    const engine::SceneObject* object = nullptr;
    if (const auto* pixels = std::get_if<Vec2>(&target.m_where)) {
        return *pixels;
    }
    if (const auto* ref = std::get_if<engine::Ref<const engine::SceneObject>>(&target.m_where)) {
        object = ref->get();
        // The failure is recorded without ending the test, and the pointer stays where it was.
        if (object == nullptr) {
            ADD_FAILURE() << "the scripted pointer's target object was destroyed";
            return m_position;
        }
    } else {
        const std::string& path = std::get<std::string>(target.m_where);
        object = m_engine.world().Find(path);
        if (object == nullptr) {
            ADD_FAILURE() << "the scripted pointer found no object at '" << path
                          << "': give the path of names from a root, separated by '/'";
            return m_position;
        }
    }
    const engine::ElementRect& rect = object->rect();
    const Vec2 world = rect.TransformPoint(rect.rect().center());
    // World y grows upwards and window y downwards: on a screen 1080 high, world y 1000 becomes
    // window y 80.
    return {world.x, static_cast<float>(m_engine.screen().height) - world.y};
}

void ScriptedPointer::Push(PointerInput::Type type, Vec2 position, Vec2 wheel) {
    PointerInput input;
    input.type = type;
    input.pointerId = m_pointerId;
    input.position = position;
    input.wheel = wheel;
    m_engine.input().Push(input);
    m_position = position;
}

// ---- Without stepping -----------------------------------------------------------------------

void ScriptedPointer::PushDown(const Target& at) {
    Push(PointerInput::Type::DOWN, Resolve(at));
    m_pressed = true;
}

void ScriptedPointer::PushMove(const Target& to) {
    Push(PointerInput::Type::MOVE, Resolve(to));
}

void ScriptedPointer::PushUp() {
    Push(PointerInput::Type::UP, m_position);
    m_pressed = false;
}

// ---- Actions --------------------------------------------------------------------------------

void ScriptedPointer::Press(const Target& at) {
    PushDown(at);
    StepFrame();
}

void ScriptedPointer::MoveTo(const Target& to, int frames) {
    // Copied before the loop, because each PushMove overwrites m_position. The end is also
    // resolved just once, so an object that moves meanwhile is not followed.
    const Vec2 from = m_position;
    const Vec2 end = Resolve(to);
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i) {
        // Starts at 1/frames, not 0: four frames from x 0 to x 100 push 25, 50, 75 and 100.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        PushMove(from + (end - from) * t);
        StepFrame();
    }
}

void ScriptedPointer::Release() {
    PushUp();
    StepFrame();
}

void ScriptedPointer::Cancel() {
    Push(PointerInput::Type::CANCEL, m_position);
    m_pressed = false;
    StepFrame();
}

void ScriptedPointer::Click(const Target& at) {
    Press(at);
    Release();
}

void ScriptedPointer::Drag(const Target& from, const Target& to, float seconds) {
    Press(from);
    // Rounded to the nearest frame, at least one: 0.5 s at 1/60 s gives 30 movement frames,
    // besides one for the press and one for the release.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / m_frameTime)));
    MoveTo(to, frames);
    Release();
}

void ScriptedPointer::Wheel(const Target& at, float lines) {
    Push(PointerInput::Type::WHEEL, Resolve(at), {0, lines});
    StepFrame();
}

void ScriptedPointer::MoveTogether(std::initializer_list<Move> moves, int frames) {
    if (moves.size() == 0) {
        return;
    }
    // All starts and ends are taken before the first push, in the order of `moves`, so that
    // `index` pairs them up below.
    std::vector<Vec2> starts;
    std::vector<Vec2> ends;
    for (const Move& move : moves) {
        starts.push_back(move.pointer.m_position);
        ends.push_back(move.pointer.Resolve(move.to));
    }
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        std::size_t index = 0;
        for (const Move& move : moves) {
            move.pointer.PushMove(starts[index] + (ends[index] - starts[index]) * t);
            ++index;
        }
        // One step for all the pointers, so their movements arrive in the same frame.
        moves.begin()->pointer.StepFrame();
    }
}

}  // namespace test
