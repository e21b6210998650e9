/*
 * Runs the real game on a headless platform and a recording audio device, moving time only when a
 * test steps it. Waiting is done by stepping frames against the game's own clock, with a limit, so
 * a scene or level that never arrives ends the wait.
 */
#include "support/HeadlessGame.h"

#include "menu/MainMenu.h"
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
    // Built last, once the data folder exists and the platform and audio it is given are
    // constructed.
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
    // Whole frames are stepped, so the run can overshoot by part of one.
    while (world().time().time() < end) {
        Step(deltaTime);
    }
}

SceneController& HeadlessGame::navigator() {
    return Get<SceneController>();
}

std::string HeadlessGame::MapButton(int level) {
    const std::string number = std::to_string(level + 1);
    // Level 0 gives "Level01", 8 gives "Level09" and 9 gives "Level10".
    return "Canvas/MainMenu/SafeArea/Map/Content/Level" + std::string(level < 9 ? "0" : "") +
           number;
}

bool HeadlessGame::OpenFromMap(ScriptedPointer& pointer, int level) {
    pointer.Click(std::string_view(MapButton(level)));
    const double end = world().time().time() + MainMenu::ScaleDuration + 0.2;
    while (world().time().time() < end) {
        if (navigator().currentLevel() == level) {
            return true;
        }
        Step();
    }
    // Catches a level opened by the very last step, which the loop ends without checking.
    return navigator().currentLevel() == level;
}

}  // namespace test
