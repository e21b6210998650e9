// The game playing itself (--autoplay) headless on each device shape: from the map it opens the
// level to play, drags every picture onto its silhouette at a child's pace without a miss,
// presses "next" on the overlay (also into the fifth level, which opens through the map), goes
// home once to visit the collection (to its end, revealing what it won) and the settings, and
// what it won is there for the next run.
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

}  // namespace
