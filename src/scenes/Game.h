// One run of the game over the backends the caller chose: the saved progress in the data
// folder, the engine with the game's scenes, and the boot scene loaded. The entry point and
// the headless tests both run the game through this class, so they run the same start-up.
// The store is flushed once more when the run ends, so nothing handed to it is lost.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "scenes/GameContent.h"

class Game {
public:
    Game(engine::Platform& platform, engine::AudioDevice& audio,
         const std::filesystem::path& dataDirectory, const GameContent& content);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game();

    void Step(float deltaTime) { m_engine->Step(deltaTime); }
    engine::Engine& engine() { return *m_engine; }
    engine::World& world() { return m_engine->world(); }
    engine::KeyValueStore& store() { return m_store; }

private:
    engine::KeyValueStore m_store;
    std::unique_ptr<engine::Engine> m_engine;
};
