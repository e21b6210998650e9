// One run of the game over the backends the caller chose: the saved progress in the data
// folder, the engine with the game's scenes, and the boot scene loaded. The entry point and
// the headless tests both run the game through this class, so they run the same start-up.
// The store is flushed once more when the run ends (Close, or the destructor), and whenever the
// system says it may stop the game (Engine::onSuspend), so nothing handed to it is lost; a run
// whose last flush failed says so, for the entry point's exit code. The screens' saves are
// written on the store's writer thread; a write that failed there is logged at the next frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "persistence/LevelCompletion.h"
#include "scenes/GameContent.h"

class SceneController;

class Game {
public:
    Game(engine::Platform& platform, engine::AudioDevice& audio,
         const std::filesystem::path& dataDirectory, const GameContent& content);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game();

    // Ends the run: the scenes go first (a screen may hand the store its last change as it
    // goes), then the store is flushed one last time. Returns false when that flush failed (the
    // store has logged why). Nothing but Close may be called afterwards; a second Close returns
    // the first one's answer.
    bool Close();

    // One frame of the engine; a window's frame loop steps the engine itself, the same way.
    void Step(float deltaTime);
    // Opens level `index` (0-based) once the main scene runs, as the map would, inside the
    // frame where a tap would act.
    void OpenLevelWhenReady(int index) { m_levelToOpen = index; }

    // --- What the command line asks of the saved progress, before the first frame
    // True when the player has reached level `index` (0-based): the map offers it, by the same
    // rule the progress store reads the stored states with (a state nearest CURRENT or
    // COMPLETED, or the first level not completed). Logs nothing: the store logs odd states once
    // when the main scene reads them.
    bool LevelReached(int index) const;
    // Marks every level not reached yet CURRENT (completed ones stay COMPLETED) and flushes the
    // store; false when the flush failed (the store has logged why). For showing and testing.
    bool UnlockAllLevels();
    // The navigator of the main scene, or nullptr before it runs.
    SceneController* navigator();
    engine::Engine& engine() { return *m_engine; }
    engine::World& world() { return m_engine->world(); }
    engine::KeyValueStore& store() { return m_store; }

private:
    // Every frame, where input is delivered: opens the level asked for once the screens are set,
    // and logs a save that failed on the store's writer thread.
    void BeforeInput();
    // Whether the main scene's screens have their navigator, so that input may reach them.
    bool ready();
    // The stored state of level `index`, read as the nearest of the three.
    LevelCompletion StoredLevelState(std::size_t index) const;

    engine::KeyValueStore m_store;
    std::vector<std::string> m_levelNames;  // in order of play
    std::unique_ptr<engine::Engine> m_engine;
    int m_levelToOpen = -1;
    bool m_lastFlushSucceeded = true;
    engine::Ref<SceneController> m_navigator;
};
