// A headless engine for tests: recorded audio, recorded links, frames stepped by the test.
#pragma once

#include "backends/headless/HeadlessPlatform.h"
#include "backends/headless/RecordingAudioDevice.h"
#include "engine/Engine.h"

namespace test {

// Owns the engine together with the headless devices it runs on. Time passes only through Step,
// 1/60 s a frame unless told otherwise.
class TestEngine {
public:
    TestEngine() : m_engine(m_platform, m_audio) {}

    engine::Engine& engine() { return m_engine; }
    engine::World& world() { return m_engine.world(); }
    headless::RecordingAudioDevice& audio() { return m_audio; }
    headless::HeadlessPlatform& platform() { return m_platform; }

    void Step(float deltaTime = 1.0f / 60.0f) { m_engine.Step(deltaTime); }
    void Steps(int frames, float deltaTime = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            Step(deltaTime);
        }
    }

private:
    // The platform and audio device are declared before the engine, so they exist when its
    // constructor receives them and are destroyed after it.
    headless::HeadlessPlatform m_platform;
    headless::RecordingAudioDevice m_audio;
    engine::Engine m_engine;
};

}  // namespace test
