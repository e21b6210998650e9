// The game playing itself (--autoplay) headless on each device shape: from the map it opens the
// level to play, drags every picture onto its silhouette at a child's pace without a miss,
// presses "next" on the overlay (also into the fifth level, which opens through the map), goes
// home once to visit the collection (to its end, revealing what it won) and the settings, and
// what it won is there for the next run. By taps and by keys it plays all twenty levels to the
// end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AutoPlayer.h"
#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "collection/CollectionController.h"
#include "persistence/PrefsController.h"
#include "support/HeadlessGame.h"
#include "support/TempDir.h"

namespace {

constexpr float Frame = 1.0f / 30.0f;
// Levels 1 to 6, so that "next" is pressed both straight on and into the walk along the map.
constexpr int LevelsToPlay = 6;

class AutoPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    test::TempDir data;
};

TEST_P(AutoPlayTest, TheGamePlaysItselfThroughSeveralLevelsWithoutAMissAndSavesThem) {
    const auto& levels = test::ShippedContent().levels;
    int pictures = 0;
    for (int i = 0; i < LevelsToPlay; ++i) {
        pictures += static_cast<int>(levels[i].pictures.size());
    }

    {
        test::HeadlessGame game(data.path(), test::ShippedContent());
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen(GetParam()));
        game.StartMainScene();
        AutoPlayer player;
        SceneController& navigator = game.navigator();
        // How long the drags held their pictures: the shortest and the longest.
        double pressedAt = -1;
        double longestHold = 0;
        double shortestHold = 1e9;
        const double limit = game.world().time().time() + 180;
        while (navigator.currentLevel() != LevelsToPlay && game.world().time().time() < limit) {
            player.Update(game.game());
            game.Step(Frame);
            const bool down = game.game().engine().eventSystem().IsDragging(AutoPlayer::PointerId);
            const double now = game.world().time().time();
            if (down && pressedAt < 0) {
                pressedAt = now;
            } else if (!down && pressedAt >= 0) {
                longestHold = std::max(longestHold, now - pressedAt);
                shortestHold = std::min(shortestHold, now - pressedAt);
                pressedAt = -1;
            }
        }
        ASSERT_EQ(navigator.currentLevel(), LevelsToPlay)
            << "it pressed next after level " << LevelsToPlay << " and the next level opened";
        EXPECT_TRUE(player.visited());
        EXPECT_FALSE(game.world().FindComponent<CollectionController>()->isActiveAndEnabled());
        EXPECT_EQ(player.dropsMade(), pictures);
        EXPECT_EQ(game.audio().PlayCount("sounds/accept.wav"), pictures);
        EXPECT_EQ(game.audio().PlayCount("sounds/wrong.wav"), 0);
        EXPECT_EQ(game.audio().PlayCount("sounds/won.wav"), LevelsToPlay);
        // A child's pace: each drag takes about half a second.
        EXPECT_NEAR(shortestHold, AutoPlayer::DragDuration, 3 * Frame);
        EXPECT_NEAR(longestHold, AutoPlayer::DragDuration, 3 * Frame);
    }

    // A second run over the same data folder sees what the first one won.
    test::HeadlessGame next(data.path(), test::ShippedContent());
    next.StartMainScene();
    const auto& states = PrefsController::Instance().levels();
    for (int i = 0; i < LevelsToPlay; ++i) {
        EXPECT_EQ(states[i].value(), LevelCompletion::COMPLETED) << levels[i].name;
        for (const std::string& picture : levels[i].pictures) {
            // Revealed in the collection's visit, or gained after it.
            EXPECT_EQ(PrefsController::Instance().Collection().at(picture).value(),
                      i < AutoPlayer::VisitAfterLevels ? CollectionItemState::SHOWED
                                                       : CollectionItemState::OPENED)
                << picture;
        }
    }
    EXPECT_EQ(states[LevelsToPlay].value(), LevelCompletion::CURRENT);
    EXPECT_EQ(states[LevelsToPlay + 1].value(), LevelCompletion::CLOSED);
}

INSTANTIATE_TEST_SUITE_P(Devices, AutoPlayTest, ::testing::Values("phone", "tablet", "wide"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

struct Way {
    AutoPlayer::Mode mode;
    engine::Screen screen;
    const char* name;
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

class AutoPlayWithoutDraggingTest : public ::testing::TestWithParam<Way> {};

TEST_P(AutoPlayWithoutDraggingTest, EveryLevelIsPlayedToTheEndWithoutAMiss) {
    const auto& levels = test::ShippedContent().levels;
    int pictures = 0;
    for (const LevelData& level : levels) {
        pictures += static_cast<int>(level.pictures.size());
    }
    test::HeadlessGame game;
    game.game().engine().setScreen(GetParam().screen);
    game.StartMainScene();
    AutoPlayer player(GetParam().mode);
    SceneController& navigator = game.navigator();
    const auto& states = PrefsController::Instance().levels();
    const double limit = game.world().time().time() + 1200;
    // After the last level, next leads back to the map.
    while (!(states.back().value() == LevelCompletion::COMPLETED && navigator.currentLevel() < 0) &&
           game.world().time().time() < limit) {
        player.Update(game.game());
        game.Step(Frame);
        ASSERT_FALSE(game.game().engine().eventSystem().IsDragging(AutoPlayer::PointerId))
            << "it never drags";
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(states[i].value(), LevelCompletion::COMPLETED) << levels[i].name;
    }
    EXPECT_EQ(navigator.currentLevel(), -1);
    EXPECT_EQ(player.dropsMade(), pictures);
    EXPECT_EQ(game.audio().PlayCount("sounds/accept.wav"), pictures);
    EXPECT_EQ(game.audio().PlayCount("sounds/wrong.wav"), 0);
    EXPECT_EQ(game.audio().PlayCount("sounds/won.wav"), static_cast<int>(levels.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AutoPlayWithoutDraggingTest,
    ::testing::Values(
        Way{AutoPlayer::Mode::TAPS, *LaunchOptions::DeviceScreen("phone"), "TapsOnAPhone"},
        Way{AutoPlayer::Mode::TAPS, *LaunchOptions::DeviceScreen("tablet"), "TapsOnATablet"},
        Way{AutoPlayer::Mode::KEYS, *LaunchOptions::DeviceScreen("phone"), "KeysOnAPhone"},
        Way{AutoPlayer::Mode::KEYS, *LaunchOptions::DeviceScreen("wide"), "KeysOnAWidePhone"},
        // Between the presets: a small notched window, an odd one, a notched portrait phone.
        Way{AutoPlayer::Mode::TAPS, {1500, 900, {40, 0, 1420, 860}}, "TapsOnANotchedWindow"},
        Way{AutoPlayer::Mode::KEYS, {1000, 700, {0, 0, 1000, 700}}, "KeysOnAnOddWindow"},
        Way{AutoPlayer::Mode::TAPS, {720, 1280, {0, 0, 720, 1200}}, "TapsOnANotchedPortrait"},
        Way{AutoPlayer::Mode::KEYS, {720, 1280, {0, 0, 720, 1200}}, "KeysOnANotchedPortrait"}),
    [](const ::testing::TestParamInfo<Way>& param) { return std::string(param.param.name); });

}  // namespace
