/*
 * Drives the navigation between the map, the level boards, the finish overlay, the settings and
 * the collection in a complete game without a display. Tests call the navigator directly or use
 * the click handlers of the screens, then read which screens are active, the current level index,
 * the camera colour and the stored level states. Level indices start at 0, and -1 means that no
 * level is open. Level states live in a shared preferences object, which the tests both read and
 * prepare.
 */
#include <gtest/gtest.h>

#include "collection/CollectionController.h"
#include "game/GameController.h"
#include "game/GameFinishController.h"
#include "menu/MainMenu.h"
#include "persistence/PrefsController.h"
#include "settings/SettingsController.h"
#include "support/HeadlessGame.h"
#include "support/Probe.h"

namespace {

// 22 levels, so that the routing past index 19 shows too.
GameContent TwentyTwoLevels() {
    GameContent content = test::ShippedContent();
    for (int i = static_cast<int>(content.levels.size()); i < 22; ++i) {
        // A copy of an earlier level, so it can be renamed without touching its source. Names
        // count from 1: index 21 becomes level-22, the key under which its state is stored.
        LevelData extra = content.levels[i % 20];
        extra.name = "level-" + std::to_string(i + 1);
        content.levels.push_back(extra);
    }
    // A map with room for them, so that every level has its button.
    while (content.map.spotCount() < 22) {
        // Each added spot lies 10 above the last one, so the extra buttons do not share a
        // position.
        content.map.levelSpots.push_back(content.map.levelSpots.back() + engine::Vec2{0, 10});
    }
    return content;
}

class SceneControllerTest : public ::testing::Test {
protected:
    // The content has to be handed over before the main scene starts, because the boards and map
    // buttons are made for its levels.
    SceneControllerTest() : game(TwentyTwoLevels()) { game.StartMainScene(); }

    SceneController& navigator() { return game.navigator(); }
    bool Active(engine::Component& screen) { return screen.object().activeSelf(); }
    GameController& Board(int index) { return *navigator().level(index); }
    MainMenu& Menu() { return game.Get<MainMenu>(); }
    GameFinishController& Overlay() { return game.Get<GameFinishController>(); }
    engine::Color CameraColor() { return game.Get<engine::Camera>().backgroundColor(); }
    LevelCompletion State(int index) { return PrefsController::Instance().levels()[index].value(); }
    // Builds the content anew on each call and returns the colour by value, so nothing refers to
    // the temporary afterwards.
    engine::Color LevelColor(int index) { return TwentyTwoLevels().levels[index].color; }

    test::Journal journal;  // outlives the game, whose teardown still writes to it
    test::HeadlessGame game;
};

TEST_F(SceneControllerTest, TheMainSceneStartsOnTheMapWithEveryOtherScreenHidden) {
    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_TRUE(Active(Menu()));
    EXPECT_FALSE(Active(Overlay()));
    EXPECT_FALSE(Active(game.Get<SettingsController>()));
    EXPECT_FALSE(Active(game.Get<CollectionController>()));
    for (int i = 0; i < navigator().levelCount(); ++i) {
        EXPECT_FALSE(Active(Board(i))) << i;
    }
    // With nothing stored yet, the first level is open for play and the one after it is closed.
    EXPECT_EQ(State(0), LevelCompletion::CURRENT);
    EXPECT_EQ(State(1), LevelCompletion::CLOSED);
}

TEST_F(SceneControllerTest, GoingToALevelColoursTheCameraAndShowsOnlyItsBoard) {
    // Not taken from the level's data, so the camera can only have it from the argument.
    const engine::Color color{0.2f, 0.4f, 0.6f, 1};
    navigator().GoToLevel(2, color);

    EXPECT_EQ(navigator().currentLevel(), 2);
    EXPECT_EQ(CameraColor(), color);
    EXPECT_TRUE(Active(Board(2)));
    EXPECT_FALSE(Active(Menu()));
    EXPECT_FALSE(Active(Overlay()));
}

TEST_F(SceneControllerTest, HomeReturnsToTheMapAndKeepsTheLevelsColour) {
    const engine::Color color{0.2f, 0.4f, 0.6f, 1};
    navigator().GoToLevel(1, color);
    // The overlay is opened first, so that going home has to close both it and the board.
    navigator().ShowFinishMenu();

    Overlay().OnHomeClick();

    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_TRUE(Active(Menu()));
    EXPECT_FALSE(Active(Board(1)));
    EXPECT_FALSE(Active(Overlay()));
    EXPECT_FALSE(Overlay().showing());
    EXPECT_EQ(CameraColor(), color);
}

TEST_F(SceneControllerTest, WithNoLevelOpenHomeDoesNothingAndNextOnlyHidesTheOverlay) {
    navigator().ShowFinishMenu();
    navigator().GoToMenu();
    EXPECT_TRUE(Active(Overlay()));
    EXPECT_TRUE(Overlay().showing());

    // Adding one to the index -1 would give level 0. The map staying active and the index staying
    // -1 show that this does not happen.
    navigator().GoToNextLevel();
    EXPECT_FALSE(Active(Overlay()));
    EXPECT_FALSE(Overlay().showing());
    EXPECT_TRUE(Active(Menu()));
    EXPECT_EQ(navigator().currentLevel(), -1);
}

TEST_F(SceneControllerTest, NextGoesThroughTheMapOnlyForTheFifthNinthThirteenthAndSeventeenth) {
    struct Case {
        int from;
        bool throughMap;
    };
    // Coming from index 3 the next index is 4, the fifth level, and so on in steps of four up to
    // 16. Index 19 leads to 20, also a multiple of four, yet goes straight to the board: the rule
    // ends with the seventeenth level.
    for (const Case c : {Case{3, true}, Case{7, true}, Case{11, true}, Case{15, true},
                         Case{4, false}, Case{0, false}, Case{6, false}, Case{19, false}}) {
        navigator().GoToLevel(c.from, LevelColor(c.from));
        navigator().ShowFinishMenu();
        const int next = c.from + 1;

        Overlay().OnNextClick();

        // The index changes at once, even when the board itself appears only after the walk on the
        // map.
        EXPECT_EQ(navigator().currentLevel(), next) << "from " << c.from;
        EXPECT_FALSE(Active(Board(c.from))) << "from " << c.from;
        EXPECT_FALSE(Active(Overlay()));
        if (c.throughMap) {
            EXPECT_TRUE(Active(Menu())) << "from " << c.from;
            EXPECT_FALSE(Active(Board(next))) << "the walk comes first, from " << c.from;
            // Long enough for two scalings and the walk between them, with a tenth of a second to
            // spare.
            game.Run(2 * MainMenu::ScaleDuration + MainMenu::WalkDuration + 0.1f);
            EXPECT_FALSE(Active(Menu())) << "from " << c.from;
        } else {
            EXPECT_FALSE(Active(Menu())) << "from " << c.from;
            // Without the walk the marker must already stand at the button of the new level, so
            // that the map is right when it is next shown.
            EXPECT_EQ(Menu().point()->position(), Menu().button(next)->pointPosition());
        }
        EXPECT_TRUE(Active(Board(next))) << "from " << c.from;
        EXPECT_EQ(CameraColor(), LevelColor(next)) << "from " << c.from;
        // Brings the map back, so that the next case starts with no level open.
        navigator().GoToMenu();
    }
}

TEST_F(SceneControllerTest, NextAfterTheLastLevelShowsTheMapWithNoLevelOpen) {
    const int last = navigator().levelCount() - 1;
    navigator().GoToLevel(last, LevelColor(last));
    navigator().ShowFinishMenu();

    Overlay().OnNextClick();

    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_TRUE(Active(Menu()));
    EXPECT_FALSE(Active(Board(last)));
}

TEST_F(SceneControllerTest, ReplayDisablesAndEnablesTheBoardInTheSameFrame) {
    navigator().GoToLevel(0, LevelColor(0));
    // The probe notes enable and disable calls in the journal. It is added once the board is open,
    // and the journal is cleared before the click, so only the restart is recorded.
    Board(0).object().AddComponent<test::Probe>(journal);
    navigator().ShowFinishMenu();
    journal.clear();

    Overlay().OnRestartClick();

    // No frame runs between the click and this check, so both calls must have happened inside the
    // handler, with disable first.
    EXPECT_EQ(journal, (test::Journal{"level-01.disable", "level-01.enable"}));
    EXPECT_EQ(navigator().currentLevel(), 0);
    EXPECT_FALSE(Active(Overlay()));
}

TEST_F(SceneControllerTest, CompletingALevelOpensTheNextOnlyIfItWasClosed) {
    struct Case {
        int level;
        LevelCompletion nextBefore;
        LevelCompletion nextAfter;
    };
    auto& levels = PrefsController::Instance().levels();
    for (const Case c : {Case{0, LevelCompletion::CLOSED, LevelCompletion::CURRENT},
                         Case{1, LevelCompletion::COMPLETED, LevelCompletion::COMPLETED},
                         Case{2, LevelCompletion::CURRENT, LevelCompletion::CURRENT}}) {
        // The state of the following level is set before each completion, so the result does not
        // depend on the cases before it. A level already completed must not fall back to current.
        levels[c.level + 1].setValue(c.nextBefore);
        navigator().GoToLevel(c.level, LevelColor(c.level));

        navigator().CurrentLevelCompleted();

        EXPECT_EQ(State(c.level), LevelCompletion::COMPLETED) << c.level;
        EXPECT_EQ(State(c.level + 1), c.nextAfter) << c.level;
        EXPECT_EQ(navigator().currentLevel(), c.level) << "the board stays under the overlay";
        navigator().GoToMenu();
    }
}

TEST_F(SceneControllerTest, CompletingTheLastLevelStoresOnlyItsOwnState) {
    const int last = navigator().levelCount() - 1;
    navigator().GoToLevel(last, LevelColor(last));
    navigator().CurrentLevelCompleted();
    // The second store below reads the same directory, so pending writes have to reach the disk
    // first.
    ASSERT_TRUE(game.game().store().FinishFlushes());

    engine::KeyValueStore fresh(game.dataDirectory());
    // The completed state is stored as the integer 3; -1 would mean that the key is absent. The
    // first level was not changed, so it has no key at all.
    EXPECT_EQ(fresh.GetInt("level-22", -1), 3);
    EXPECT_FALSE(fresh.HasKey("level-01"));
}

TEST_F(SceneControllerTest, TheOverlayCelebratesUntilHiddenAndHideStopsItMidway) {
    navigator().GoToLevel(0, LevelColor(0));
    navigator().ShowFinishMenu();
    EXPECT_TRUE(Active(Overlay()));
    EXPECT_TRUE(Overlay().showing());
    // A second into the celebration it is still running, so the restart below has to stop it
    // midway.
    game.Run(1.0f);
    EXPECT_TRUE(Overlay().showing());

    navigator().RestartLevel();
    EXPECT_FALSE(Overlay().showing());
}

TEST_F(SceneControllerTest, SettingsAndCollectionShowOverTheMapWithoutTouchingTheLevel) {
    navigator().ShowSettings();
    EXPECT_TRUE(Active(game.Get<SettingsController>()));
    // The settings lie over the map, which stays active beneath them.
    EXPECT_TRUE(Active(Menu()));
    game.Get<SettingsController>().OnCloseClick();
    EXPECT_FALSE(Active(game.Get<SettingsController>()));

    navigator().ShowCollection();
    EXPECT_TRUE(Active(game.Get<CollectionController>()));
    game.Get<CollectionController>().OnCloseClick();
    EXPECT_FALSE(Active(game.Get<CollectionController>()));
    EXPECT_EQ(navigator().currentLevel(), -1);
}

TEST_F(SceneControllerTest, TheBoardsReturnButtonGoesHome) {
    navigator().GoToLevel(3, LevelColor(3));
    // The return button of the board must lead to the same state as going home from the overlay.
    Board(3).OnReturnClick();
    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_TRUE(Active(Menu()));
}

}  // namespace
