#include "scenes/Game.h"

#include "app/SceneController.h"
#include "persistence/PrefsController.h"
#include "scenes/GameScenes.h"

Game::Game(engine::Platform& platform, engine::AudioDevice& audio,
           const std::filesystem::path& dataDirectory, const GameContent& content)
    : m_store(dataDirectory) {
    for (const LevelData& level : content.levels) {
        m_levelNames.push_back(level.name);
    }
    engine::KeyValueStore::SetCurrent(&m_store);
    PrefsController::ReleaseInstance();
    m_engine = std::make_unique<engine::Engine>(platform, audio);
    // A tap during start-up waits for the main scene's screens instead of being lost.
    m_engine->setInputReady([this] { return ready(); });
    m_engine->onBeforeInput().Subscribe([this] { BeforeInput(); });
    // The system may stop the game without another word after this: what was placed is kept.
    m_engine->onSuspend().Subscribe([this] { m_store.Flush(); });
    GameScenes::Register(m_engine->scenes(), content);
    m_engine->scenes().LoadScene(GameScenes::BootScene);
}

Game::~Game() {
    Close();
}

bool Game::Close() {
    if (m_engine) {
        // The scene goes first: its root unsubscribes from the stored volumes.
        m_engine.reset();
        PrefsController::ReleaseInstance();
        m_lastFlushSucceeded = m_store.Flush();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    return m_lastFlushSucceeded;
}

bool Game::LevelReached(int index) const {
    if (index < 0 || index >= static_cast<int>(m_levelNames.size())) {
        return false;
    }
    if (StoredLevelState(static_cast<std::size_t>(index)) != LevelCompletion::CLOSED) {
        return true;
    }
    for (int i = 0; i < index; ++i) {
        if (StoredLevelState(static_cast<std::size_t>(i)) != LevelCompletion::COMPLETED) {
            return false;
        }
    }
    return true;
}

bool Game::UnlockAllLevels() {
    for (std::size_t i = 0; i < m_levelNames.size(); ++i) {
        if (StoredLevelState(i) == LevelCompletion::CLOSED) {
            m_store.SetInt(m_levelNames[i], static_cast<std::int32_t>(LevelCompletion::CURRENT));
        }
    }
    return m_store.Flush();
}

LevelCompletion Game::StoredLevelState(std::size_t index) const {
    const LevelCompletion fallback =
        index == 0 ? LevelCompletion::CURRENT : LevelCompletion::CLOSED;
    return PrefsController::NearestLevelState(
        m_store.GetInt(m_levelNames[index], static_cast<std::int32_t>(fallback)));
}

void Game::Step(float deltaTime) {
    m_engine->Step(deltaTime);
}

bool Game::ready() {
    SceneController* controller = navigator();
    return controller != nullptr && controller->ready();
}

void Game::BeforeInput() {
    // A save that failed on the store's writer thread is told here, once a frame.
    m_store.CollectWrites();
    if (m_levelToOpen >= 0 && ready()) {
        navigator()->OpenLevel(m_levelToOpen);
        m_levelToOpen = -1;
    }
}

SceneController* Game::navigator() {
    if (!m_navigator && m_engine->scenes().activeScene() == GameScenes::MainScene) {
        m_navigator = m_engine->world().FindComponent<SceneController>();
    }
    return m_navigator.get();
}
