/*
 * Checks progress across runs by reading prefs.json itself, not just by asking the game. One test
 * runs a helper program twice on the same folder; as the processes share no memory, the report
 * must come from what was saved. The other writes a file first, places one picture and reads the
 * file once the game is gone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "play/OpenBoard.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

TEST(SavedProgress, ACompletedLevelLeavesExactlyItsOwnAndTheNextLevelsStateForTheNextRun) {
    test::TempDir data;
    const std::string program = test::ProcPath("tandora_complete_level");

    const auto completed = test::RunProcess(program, {"complete", data.path().string()});
    ASSERT_EQ(completed.exitCode, 0);

    std::ifstream file(data.path() / "prefs.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json saved = nlohmann::json::parse(file);
    // The whole document is compared, so any extra key fails, while the order of keys does not
    // matter.
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"int": {"level-01": 3, "level-02": 2},
                                               "float": {}, "text": {}})"));

    const auto second = test::RunProcess(program, {"report", data.path().string()});
    ASSERT_EQ(second.exitCode, 0);
    // The file has no level-03 entry, and a missing level is reported as 0.
    EXPECT_EQ(second.output, "level-01=3\nlevel-02=2\nlevel-03=0\n");
}

TEST(SavedProgress, PicturesGainedInAnEarlierVersionAndNoLongerShippedStayAsTheyWere) {
    // Pictures an earlier version shipped and has since replaced: their names are their keys,
    // and what the child gained is kept, whatever the game shows now.
    test::TempDir data;
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream(data.path() / "prefs.json")
        << R"({"int": {"axe": 2, "dodo": 1, "phoenix-bird": 2, "level-01": 2}, "float": {},
               "text": {}})";
    {
        test::HeadlessGame game(data.path(), test::ShippedContent());
        game.StartMainScene();
        test::OpenBoard board(game);
        test::ScriptedPointer mouse = board.Finger(engine::PointerInput::MouseId);
        ASSERT_TRUE(game.OpenFromMap(mouse, 0));
        test::ScriptedPointer finger = board.Finger();
        board.Place(finger, "cow");
        game.Run(1);
    }
    std::ifstream file(data.path() / "prefs.json");
    const nlohmann::json saved = nlohmann::json::parse(file);
    EXPECT_EQ(saved["int"].value("cow", -1), 1) << "the new gain is saved";
    EXPECT_EQ(saved["int"].value("axe", -1), 2);
    EXPECT_EQ(saved["int"].value("dodo", -1), 1);
    EXPECT_EQ(saved["int"].value("phoenix-bird", -1), 2);
}

}  // namespace
