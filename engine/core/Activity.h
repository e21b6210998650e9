// What the frame loop needs to know to sleep while nothing moves: whether anything drawn
// changed, and when the next frame is wanted. Whatever changes what is drawn (a rectangle, a
// colour, a mesh, activation, the hierarchy, the screen) calls MarkChanged; whatever will move
// without further input asks for a frame: RequestFrame for the next one (a particle effect
// playing, a scroll view gliding), RequestFrameAt for a later game time. Requests hold until
// the start of the next frame (BeginFrame), so a component that keeps moving asks again in
// each of its updates. The world owns one; the engine's frame loop calls BeginFrame and reads
// the requests through World::NextFrameTime. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

class Activity {
public:
    static constexpr double Never = std::numeric_limits<double>::infinity();

    // ---- Fed by components, the scene and the scheduler
    void MarkChanged() { ++m_changes; }
    // What the screens hold changed too: an object shown, hidden, made, moved or destroyed, a
    // component switched, a picture set (see engine::ShownPictures).
    void MarkTreeChanged() {
        ++m_treeChanges;
        ++m_changes;
    }
    void RequestFrame() { m_frameRequested = true; }
    void RequestFrameAt(double gameTime) { m_requestedAt = std::min(m_requestedAt, gameTime); }

    // ---- Read by the frame loop
    // Counts every change so far: a drawer that saw the same count has nothing new to draw.
    std::uint64_t changes() const { return m_changes; }
    // Counts the changes to what the screens hold: a still or animated screen leaves it as it is.
    std::uint64_t treeChanges() const { return m_treeChanges; }
    // Something changed since the frame began (input, a step, a scene change): one more frame
    // lets what follows a change (layout, a picture's new shape) settle.
    bool changedThisFrame() const { return m_changes != m_changesAtFrameStart; }
    bool frameRequested() const { return m_frameRequested || changedThisFrame(); }
    double requestedAt() const { return m_requestedAt; }
    // Called at the start of every frame, before input is delivered.
    void BeginFrame() {
        m_frameRequested = false;
        m_requestedAt = Never;
        m_changesAtFrameStart = m_changes;
    }

private:
    std::uint64_t m_changes = 0;
    std::uint64_t m_treeChanges = 0;
    std::uint64_t m_changesAtFrameStart = 0;
    bool m_frameRequested = false;
    double m_requestedAt = Never;
};

}  // namespace engine
