// Saved progress that is damaged, odd or cannot be written, met by the whole game headless and
// by the real binary: the game still starts with every level it can read, the child can play,
// and a save that fails is neither lost nor reported as a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/SceneController.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"
#include "support/LogCapture.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr float Frame = 1.0f / 30.0f;

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream stream(path, std::ios::binary);
    stream << contents;
}

// A directory with something in it where the store writes its temporary file: every flush
// fails, whoever runs the test, until it is removed.
void BlockSaving(const fs::path& data) {
    fs::create_directories(data / "prefs.json.tmp" / "child");
}
void UnblockSaving(const fs::path& data) {
    fs::remove_all(data / "prefs.json.tmp");
}

std::vector<std::string> Errors(const test::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.lines) {
        if (line.level == engine::LogLevel::ERROR) {
            errors.push_back(line.message);
        }
    }
    return errors;
}

LevelCompletion LevelState(int level) {
    return PrefsController::Instance().levels()[level].value();
}

// Lets the game play itself until `done` holds or a minute of game time has passed.
bool AutoPlayUntil(test::HeadlessGame& game, AutoPlayer& player,
                   const std::function<bool()>& done) {
    const double limit = game.world().time().time() + 60;
    while (!done() && game.world().time().time() < limit) {
        player.Update(game.game());
        game.Step(Frame);
    }
    return done();
}

TEST(DamagedProgress, StoredLevelStatesThatLockTheGameStillLetTheChildTapTheNextLevel) {
    struct MapCase {
        const char* name;
        std::string prefs;
        int tapped;  // 0-based
        int opened;  // -1: the tap opens nothing
        std::vector<std::string> loggedLevels;
    };
    const std::vector<MapCase> cases = {
        {"every level stored as locked", R"({"int": {"level-01": 0}})", 0, 0, {}},
        {"the level after a completed one stored as locked",
         R"({"int": {"level-01": 3, "level-02": 0}})",
         1,
         1,
         {}},
        {"a level stored with an unknown code",
         R"({"int": {"level-01": 3, "level-02": 7}})",
         2,
         2,
         {"level-02"}},
        {"the next level's state unreadable",
         R"({"int": {"level-01": 3, "level-02": 2.0}})",
         1,
         1,
         {}},
        {"a locked level beyond the first open one", R"({"int": {"level-01": 0}})", 2, -1, {}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir data;
        WriteFile(data.path() / "prefs.json", c.prefs);
        test::LogCapture log;
        test::HeadlessGame game(data.path(), test::ShippedContent());
        game.StartMainScene();
        test::ScriptedPointer mouse = test::OpenBoard(game).Finger(engine::PointerInput::MouseId);

        const std::string button = test::HeadlessGame::MapButton(c.tapped);
        mouse.Click(std::string_view(button));
        game.Steps(90);
        EXPECT_EQ(game.navigator().currentLevel(), c.opened);
        const auto errors = Errors(log);
        ASSERT_EQ(errors.size(), c.loggedLevels.size());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].find("\"" + c.loggedLevels[i] + "\""), std::string::npos)
                << errors[i];
            EXPECT_NE(errors[i].find("state"), std::string::npos) << errors[i];
        }
    }
}

TEST(DamagedProgress, AFailedSaveKeepsTheProgressInPlayAndTheNextSavePointWritesIt) {
    const test::TempDir data;
    BlockSaving(data.path());
    test::LogCapture log;
    test::HeadlessGame game(data.path(), test::ShippedContent());
    game.StartMainScene();
    AutoPlayer player;

    ASSERT_TRUE(
        AutoPlayUntil(game, player, [] { return LevelState(0) == LevelCompletion::COMPLETED; }));
    EXPECT_FALSE(game.game().store().FinishFlushes());
    const auto errors = Errors(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((data.path() / "prefs.json").string()), std::string::npos)
        << errors[0];
    EXPECT_FALSE(fs::exists(data.path() / "prefs.json"));
    EXPECT_EQ(LevelState(1), LevelCompletion::CURRENT);

    // The child plays on: the next level opens, and its completion saves both.
    UnblockSaving(data.path());
    ASSERT_TRUE(
        AutoPlayUntil(game, player, [] { return LevelState(1) == LevelCompletion::COMPLETED; }));
    const nlohmann::json saved = test::SavedPrefs(game);
    ASSERT_FALSE(saved.is_null());
    EXPECT_EQ(saved["int"]["level-01"], 3);
    EXPECT_EQ(saved["int"]["level-02"], 3);
    EXPECT_EQ(saved["int"]["level-03"], 2);
    EXPECT_EQ(Errors(log).size(), 1u);
}

TEST(DamagedProgress, AHeadlessRunWhoseLastSaveFailsExitsWithAnError) {
    struct RunCase {
        const char* name;
        std::vector<std::string> arguments;
        bool blocked;
        int exitCode;
    };
    // A level played for a few seconds places pictures, which the last flush saves.
    const std::vector<std::string> play = {"--level", "1", "--autoplay", "--frames", "150"};
    const std::vector<RunCase> cases = {
        {"a level played, saved", play, false, 0},
        {"a level played, the save fails", play, true, 1},
        {"nothing changed, nothing to save", {"--frames", "3"}, true, 0},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir data;
        if (c.blocked) {
            BlockSaving(data.path());
        }
        std::vector<std::string> arguments = {"--headless", "--data-dir", data.path().string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto run = test::RunProcess(TANDORA_BINARY, arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(fs::exists(data.path() / "prefs.json"), c.exitCode == 0 && !c.blocked);
    }
}

}  // namespace
