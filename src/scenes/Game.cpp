#include "scenes/Game.h"

#include "persistence/PrefsController.h"
#include "scenes/GameScenes.h"

Game::Game(engine::Platform& platform, engine::AudioDevice& audio,
           const std::filesystem::path& dataDirectory, const GameContent& content)
    : m_store(dataDirectory) {
    engine::KeyValueStore::SetCurrent(&m_store);
    PrefsController::ReleaseInstance();
    m_engine = std::make_unique<engine::Engine>(platform, audio);
    GameScenes::Register(m_engine->scenes(), content);
    m_engine->scenes().LoadScene(GameScenes::BootScene);
}

Game::~Game() {
    // The scene goes first: its root unsubscribes from the stored volumes.
    m_engine.reset();
    PrefsController::ReleaseInstance();
    m_store.Flush();
    engine::KeyValueStore::SetCurrent(nullptr);
}
