// The whole game's input around its edges: taps that arrive while the game starts, and "back"
// (Escape, a phone's back button) on each screen, through the engine's input queue as the
// window's event translator fills it.
#include <gtest/gtest.h>

#include <string>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "game/GameFinishController.h"
#include "menu/MainMenu.h"
#include "play/OpenBoard.h"

namespace {

constexpr const char* ClickSound = "sounds/click.wav";

engine::Vec2 FirstLevelButtonOnScreen() {
    test::HeadlessGame reference;
    reference.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
    reference.StartMainScene();
    return test::OpenBoard(reference).WindowCenter(
        *reference.world().Find(test::HeadlessGame::MapButton(0)));
}

// A tap pushed before the game has stepped `framesBefore` frames: 0 reaches the boot scene's
// frame, 1 the frame in which the main scene loads and its navigator sets up the screens.
class StartUpTapTest : public ::testing::TestWithParam<int> {};

TEST_P(StartUpTapTest, ATapWhileTheGameStartsIsKeptForTheMapAndOpensTheLevel) {
    const engine::Vec2 button = FirstLevelButtonOnScreen();
    test::HeadlessGame game;
    game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
    game.Steps(GetParam());
    test::ScriptedPointer finger = test::OpenBoard(game).Finger();
    finger.PushDown(button);
    finger.PushUp();
    game.Run(MainMenu::ScaleDuration + 0.2f);
    EXPECT_EQ(game.navigator().currentLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, StartUpTapTest, ::testing::Values(0, 1, 2));

class BackTest : public ::testing::Test {
protected:
    BackTest() {
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game.StartMainScene();
    }

    void PressBack() {
        game.game().engine().input().PushBack();
        game.Step();
    }
    GameFinishController& overlay() { return game.Get<GameFinishController>(); }

    test::HeadlessGame game;
    test::OpenBoard board{game};
    test::ScriptedPointer finger = board.Finger();
};

TEST_F(BackTest, OnTheMapBackDoesNothing) {
    PressBack();
    EXPECT_EQ(game.navigator().currentLevel(), -1);
    EXPECT_TRUE(game.navigator().mainMenu()->object().activeSelf());
    EXPECT_EQ(game.audio().PlayCount(ClickSound), 0);
}

TEST_F(BackTest, OnABoardBackIsTheReturnButton) {
    ASSERT_TRUE(game.OpenFromMap(finger, 0));
    const int clicks = game.audio().PlayCount(ClickSound);

    PressBack();
    EXPECT_EQ(game.navigator().currentLevel(), -1);
    EXPECT_TRUE(game.navigator().mainMenu()->object().activeSelf());
    EXPECT_FALSE(game.navigator().level(0)->object().activeSelf());
    EXPECT_EQ(game.audio().PlayCount(ClickSound), clicks + 1) << "it sounds as the button does";

    PressBack();
    EXPECT_TRUE(game.navigator().mainMenu()->object().activeSelf()) << "and then the map stays";
}

TEST_F(BackTest, OnTheLevelFinishedOverlayBackIsHomeOnceItsButtonsShow) {
    ASSERT_TRUE(game.OpenFromMap(finger, 0));
    for (const engine::Sprite& picture : board.layout().sprites()) {
        for (int i = 0; i < 60 && (board.Picture(picture.name) == nullptr ||
                                   !board.Picture(picture.name)->interactable());
             ++i) {
            game.Step();
        }
        board.Place(finger, picture.name);
    }
    game.Run(0.5f);
    ASSERT_TRUE(overlay().object().activeSelf());

    // During the celebration the overlay shows no buttons, and the board under it is not on top.
    PressBack();
    EXPECT_EQ(game.navigator().currentLevel(), 0);
    EXPECT_TRUE(overlay().object().activeSelf());

    game.Run(4);
    ASSERT_TRUE(overlay().menuNode()->activeSelf());
    PressBack();
    EXPECT_EQ(game.navigator().currentLevel(), -1);
    EXPECT_FALSE(overlay().object().activeSelf());
    EXPECT_TRUE(game.navigator().mainMenu()->object().activeSelf());
}

}  // namespace
