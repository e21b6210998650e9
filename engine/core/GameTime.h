// Game time: advanced once per frame by the frame loop with that frame's delta time, and read
// by everything timed (routines, tweens, inertia). Nothing in the engine reads the wall clock;
// the backend decides the delta time, so a test can step frames of any length.
#pragma once

#include <cstdint>

namespace engine {

class GameTime {
public:
    // Seconds of game time at the start of the current frame.
    double time() const { return m_time; }
    // Seconds between the previous frame and this one.
    float deltaTime() const { return m_deltaTime; }
    // Number of the current frame; 0 before the first frame.
    std::uint64_t frame() const { return m_frame; }

    // Called by the frame loop at the start of every frame.
    void Advance(float deltaTime) {
        m_deltaTime = deltaTime;
        m_time += deltaTime;
        ++m_frame;
    }

private:
    double m_time = 0;
    float m_deltaTime = 0;
    std::uint64_t m_frame = 0;
};

}  // namespace engine
