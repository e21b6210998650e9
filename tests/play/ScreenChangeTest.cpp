// A screen that changes shape while a level is played (a phone turned to portrait, a window
// dragged narrow): the board keeps its layout and fits it to the new shape, the pictures waiting
// in their slots move with them, and the level is finished in the new shape.
#include <gtest/gtest.h>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "game/BoardFitter.h"
#include "game/GameFinishController.h"
#include "play/OpenBoard.h"

namespace {

TEST(ScreenChangeTest, TurnedToPortraitMidLevelTheBoardRefitsAndTheLevelIsFinished) {
    test::HeadlessGame game;
    game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
    game.StartMainScene();
    test::OpenBoard board(game);
    test::ScriptedPointer finger = board.Finger();
    ASSERT_TRUE(game.OpenFromMap(finger, 0));
    game.Run(0.5f);
    board.Place(finger, "cow");
    game.Run(0.5f);
    const std::string layout = board.layout().object().name();
    const BoardFitter& fitter = *board.layout().object().parent()->GetComponent<BoardFitter>();
    ASSERT_EQ(fitter.scale(), 1.0f);

    game.game().engine().setScreen({1080, 1920, {0, 0, 1080, 1920}});
    game.Steps(3);
    EXPECT_EQ(board.layout().object().name(), layout) << "the layout chosen stays";
    EXPECT_LT(fitter.scale(), 0.6f);
    for (const char* picture : {"pig", "rooster"}) {
        const engine::Vec2 at = board.WindowCenter(board.Picture(picture)->object());
        const engine::Vec2 slot = board.WindowCenter(board.SlotOf(picture)->object());
        EXPECT_NEAR(at.x, slot.x, 0.5f) << picture;
        EXPECT_NEAR(at.y, slot.y, 0.5f) << picture;
        const engine::Rect r = board.WindowRect(board.Silhouette(picture).object());
        EXPECT_GE(r.xMin(), 0) << picture;
        EXPECT_LE(r.xMax(), 1080) << picture;
    }
    for (const char* picture : {"pig", "rooster"}) {
        board.Place(finger, picture);
        game.Run(0.5f);
    }
    EXPECT_TRUE(game.Get<GameFinishController>().object().activeSelf());
    EXPECT_EQ(game.audio().PlayCount("sounds/wrong.wav"), 0);
}

}  // namespace
