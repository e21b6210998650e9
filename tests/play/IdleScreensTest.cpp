// Every screen of the game, once nothing moves on it, asks for no frame until input or a timed
// wait of its own: the window then sleeps, and frames stepped anyway build and draw nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Activity.h"
#include "game/GameFinishController.h"
#include "play/OpenBoard.h"
#include "support/HeadlessGame.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

class IdleScreensTest : public ::testing::Test {
protected:
    IdleScreensTest() {
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game.StartMainScene();
    }

    engine::Engine& engine() { return game.game().engine(); }
    double now() { return game.world().time().time(); }
    void WindowFrame(float deltaTime) {
        game.Step(deltaTime);
        engine().Render(renderer);
    }
    // Runs frames as the window would until nothing wants the next one; the time it took, or
    // a negative value when the screen still moves after `limit` seconds.
    double Settle(double limit = 10) {
        const double start = now();
        while (now() - start < limit) {
            WindowFrame(Frame);
            if (engine().NextFrameTime() > now()) {
                return now() - start;
            }
        }
        return -1;
    }
    // Sleeps as the window would until the next wanted frame, and steps it.
    void SleepUntilDue() {
        const double due = engine().NextFrameTime();
        ASSERT_NE(due, engine::Activity::Never);
        WindowFrame(static_cast<float>(due - now()) + 0.001f);
    }
    void ExpectFramesCostNothing() {
        const auto before = engine().counts();
        const double due = engine().NextFrameTime();
        for (int i = 0; i < 60 && now() + Frame < due; ++i) {
            WindowFrame(Frame);
        }
        EXPECT_EQ(engine().counts().built, before.built);
        EXPECT_EQ(engine().counts().drawn, before.drawn);
    }

    test::HeadlessGame game;
    headless::HeadlessRenderer renderer{{1920, 1080}, test::AssetDirectory() / "pictures"};
    test::OpenBoard board{game};
};

TEST_F(IdleScreensTest, TheMapSettlesBeforeAndAfterItsPointerDemonstration) {
    ASSERT_GE(Settle(), 0) << "the map keeps moving";
    ExpectFramesCostNothing();
    if (engine().NextFrameTime() != engine::Activity::Never) {
        SleepUntilDue();
        ASSERT_GE(Settle(20), 0) << "the demonstration never ends";
        ExpectFramesCostNothing();
    }
}

TEST_F(IdleScreensTest, ALevelSettlesUntilItsDemonstrationThenAfterIt) {
    game.navigator().OpenLevel(0);
    ASSERT_GE(Settle(), 0) << "the level keeps moving after its deal";
    const double due = engine().NextFrameTime();
    EXPECT_NE(due, engine::Activity::Never) << "the drag demonstration is still to come";
    ExpectFramesCostNothing();

    // The demonstration starts on time after a sleep, moves, and the board settles again.
    SleepUntilDue();
    EXPECT_LE(engine().NextFrameTime(), now()) << "the demonstration moves";
    ASSERT_GE(Settle(20), 0) << "the demonstration never ends";
    ExpectFramesCostNothing();
}

TEST_F(IdleScreensTest, AfterADropTheBoardSettlesAgain) {
    game.navigator().OpenLevel(0);
    ASSERT_GE(Settle(), 0);
    test::ScriptedPointer finger = board.Finger();
    const std::string picture = board.Slot(0).image()->sprite().name;
    board.Place(finger, picture);
    ASSERT_GE(Settle(), 0) << "the landing, its burst or the refill keeps moving";
    ExpectFramesCostNothing();
}

TEST_F(IdleScreensTest, TheLevelFinishedScreenRestsBetweenTheBreathsOfNext) {
    game.navigator().OpenLevel(0);
    ASSERT_GE(Settle(), 0);
    test::ScriptedPointer finger = board.Finger();
    for (const engine::Sprite& picture : board.layout().sprites()) {
        for (int i = 0; i < 600 && board.Picture(picture.name) == nullptr; ++i) {
            WindowFrame(Frame);
        }
        board.Place(finger, picture.name);
    }
    const engine::SceneObject* buttons = game.world().Find("Canvas/LevelFinished/Menu");
    ASSERT_NE(buttons, nullptr);
    for (int i = 0; i < 10 * 60 && !buttons->activeSelf(); ++i) {
        WindowFrame(Frame);
    }
    ASSERT_TRUE(buttons->activeSelf()) << "the celebration never offered its buttons";
    const engine::SceneObject& next = *game.world().Find("Canvas/LevelFinished/Menu/Next");

    // Two rounds: each breathes, then rests still until the next one is due.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_GE(Settle(), 0) << "next never stops breathing";
        EXPECT_FLOAT_EQ(next.rect().localScale().x, 1.0f) << "next rests at its own size";
        EXPECT_NEAR(engine().NextFrameTime() - now(), GameFinishController::BreathRest, 2 * Frame);
        ExpectFramesCostNothing();
        SleepUntilDue();
        WindowFrame(Frame);
        EXPECT_GT(next.rect().localScale().x, 1.0f) << "next breathes again after its rest";
    }
}

TEST_F(IdleScreensTest, TheMapsLooksGoOnUnderTheCollectionWithoutDrawingAnything) {
    // Window shapes whose collection sheet lies over every level button of the map.
    const glm::ivec2 shapes[] = {{1280, 800}, {800, 1280}, {720, 1560}, {1920, 1080}, {1024, 768}};
    for (const glm::ivec2 shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
        engine().setScreen(
            {shape.x, shape.y,
             engine::Rect{0, 0, static_cast<float>(shape.x), static_cast<float>(shape.y)}});
        ASSERT_GE(Settle(), 0);
        test::ScriptedPointer finger = board.Finger();
        finger.Click("Canvas/MainMenu/SafeArea/MenuButtons/Collection");
        ASSERT_TRUE(game.world().Find("Canvas/Collection")->activeInHierarchy());
        ASSERT_GE(Settle(), 0) << "the collection keeps moving as it opens";
        const auto before = engine().counts();
        int moving = 0;
        for (int i = 0; i < 300; ++i) {
            moving += engine().NextFrameTime() <= now() ? 1 : 0;
            WindowFrame(Frame);
        }
        EXPECT_GT(moving, 0) << "the current level's look has stopped";
        EXPECT_GT(engine().counts().built, before.built);
        EXPECT_EQ(engine().counts().drawn, before.drawn) << "a hidden look was drawn";
        finger.Click("Canvas/Collection/Area/Close");
        ASSERT_GE(Settle(), 0);
    }
}

TEST_F(IdleScreensTest, TheMapsPulsingLevelIsNotRasterisedAnewInEveryRound) {
    engine().setScreen({1280, 800, engine::Rect{0, 0, 1280, 800}});
    // Past the pointer demonstration, the current level's look goes on alone.
    for (int i = 0; i < 9 * 60; ++i) {
        WindowFrame(Frame);
    }
    const auto replaced = renderer.replacedTextures();
    const auto drawn = engine().counts().drawn;
    // Four rounds of the look (2.4 s each).
    for (int i = 0; i < 4 * 144; ++i) {
        WindowFrame(Frame);
    }
    EXPECT_GT(engine().counts().drawn - drawn, 100u) << "the look stopped";
    // Growing past its raster, and its exact size once it rests: twice a round at most.
    EXPECT_LE(renderer.replacedTextures() - replaced, 8u);
}

}  // namespace
