// The platform the game runs on: one world with its scenes, the backend's platform and audio
// services, and the frame loop. The entry point (or a test) creates one Engine with the
// backends it chose; while it lives, Engine::Current() reaches it. Main thread only.
#pragma once

#include "engine/backend/AudioDevice.h"
#include "engine/backend/Platform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class Engine {
public:
    Engine(Platform& platform, AudioDevice& audio);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool HasCurrent();

    World& world() { return m_world; }
    SceneManager& scenes() { return m_scenes; }
    Platform& platform() { return m_platform; }
    AudioDevice& audio() { return m_audio; }

    // One frame of `deltaTime` seconds: a pending scene load completes first, then the world
    // steps (see World.h for the order inside a frame).
    void Step(float deltaTime);

private:
    Platform& m_platform;
    AudioDevice& m_audio;
    World m_world;
    SceneManager m_scenes;
    Engine* m_previous = nullptr;
};

}  // namespace engine
