// The whole game, headless, over a fresh data folder: the boot scene, then the main scene, with
// recorded audio and frames stepped by the test. Tests reach the screens by type.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "app/SceneController.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/headless/RecordingAudioDevice.h"
#include "engine/core/World.h"
#include "scenes/Game.h"
#include "support/ScriptedPointer.h"
#include "support/TempDir.h"

namespace test {

// The assets folder of the build (content, pictures, sounds).
std::filesystem::path AssetDirectory();
// The game's own content, loaded once per test run.
const GameContent& ShippedContent();

class HeadlessGame {
public:
    // Over a new temporary data folder, or over `dataDirectory` (to play a second run on the
    // first one's saved progress).
    explicit HeadlessGame(GameContent content = ShippedContent());
    HeadlessGame(const std::filesystem::path& dataDirectory, GameContent content);

    // Steps frames until the main scene runs and its first frame is over.
    void StartMainScene();
    void Step(float deltaTime = 1.0f / 60.0f) { m_game->Step(deltaTime); }
    void Steps(int frames, float deltaTime = 1.0f / 60.0f);
    // Steps frames until `seconds` of game time have passed.
    void Run(float seconds, float deltaTime = 1.0f / 60.0f);

    Game& game() { return *m_game; }
    engine::World& world() { return m_game->world(); }
    headless::RecordingAudioDevice& audio() { return m_audio; }
    headless::HeadlessPlatform& platform() { return m_platform; }
    const std::filesystem::path& dataDirectory() const { return m_dataDirectory; }
    SceneController& navigator();

    // The path of a level's button on the map (levels counted from 0).
    static std::string MapButton(int level);
    // Taps a level's button on the map with `pointer` and steps while the marker grows, until
    // the level is open; false when it did not open (a level not reached yet).
    bool OpenFromMap(ScriptedPointer& pointer, int level);
    template <class T>
    T& Get() {
        T* found = world().FindComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error("the scene has no such component");
        }
        return *found;
    }

private:
    std::unique_ptr<TempDir> m_tempDir;
    std::filesystem::path m_dataDirectory;
    headless::HeadlessPlatform m_platform;
    headless::RecordingAudioDevice m_audio;
    std::unique_ptr<Game> m_game;
};

}  // namespace test
