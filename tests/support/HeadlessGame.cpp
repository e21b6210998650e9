#include "support/HeadlessGame.h"

#include "scenes/GameScenes.h"

namespace test {

std::filesystem::path AssetDirectory() {
    return TANDORA_ASSET_DIR;
}

const GameContent& ShippedContent() {
    static const GameContent content = GameContent::Load(AssetDirectory());
    return content;
}

HeadlessGame::HeadlessGame(GameContent content)
    : m_tempDir(std::make_unique<TempDir>()), m_dataDirectory(m_tempDir->path()) {
    m_game = std::make_unique<Game>(m_platform, m_audio, m_dataDirectory, content);
}

HeadlessGame::HeadlessGame(const std::filesystem::path& dataDirectory, GameContent content)
    : m_dataDirectory(dataDirectory) {
    m_game = std::make_unique<Game>(m_platform, m_audio, m_dataDirectory, content);
}

void HeadlessGame::StartMainScene() {
    for (int i = 0; i < 10 && m_game->engine().scenes().activeScene() != GameScenes::MainScene;
         ++i) {
        Step();
    }
    Step();
}

void HeadlessGame::Steps(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) {
        Step(deltaTime);
    }
}

void HeadlessGame::Run(float seconds, float deltaTime) {
    const double end = world().time().time() + seconds;
    while (world().time().time() < end) {
        Step(deltaTime);
    }
}

SceneController& HeadlessGame::navigator() {
    return Get<SceneController>();
}

}  // namespace test
