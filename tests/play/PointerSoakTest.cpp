// The whole game under a storm of random input: several fingers and the mouse pressing, moving,
// releasing and cancelling anywhere, on the screen, far off it and at coordinates that are not
// numbers at all, wheel turns and "back" presses, frames of every length, and the screen changing
// size and shape (down to a single pixel) on the way. Nothing may crash or trip the sanitizers,
// and once the storm ends and the fingers lift, the game must be whole: no picture still held,
// every waiting picture back over its slot, and the open level still playable to its end.
//
// The short storm runs with every test; a long one on demand:
//   TANDORA_SOAK_EVENTS=5000000 build/asan/tests/tandora_tests --gtest_filter='PointerSoak*'
// TANDORA_SOAK_SEED picks another storm; the seed and the event count are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "game/GameFinishController.h"
#include "play/OpenBoard.h"

namespace {

using engine::PointerInput;

long EnvironmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

class Storm {
public:
    explicit Storm(unsigned seed) : m_random(seed) {}

    float Unit() { return std::uniform_real_distribution<float>(0, 1)(m_random); }
    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    // Mostly on the screen, sometimes beyond it, now and then not a number or infinite.
    float Coordinate(int extent) {
        const int kind = Below(100);
        if (kind < 2) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (kind < 3) {
            return (Below(2) == 0 ? 1 : -1) * std::numeric_limits<float>::infinity();
        }
        if (kind < 4) {
            return (Unit() - 0.5f) * 1e30f;
        }
        if (kind < 12) {
            return (Unit() * 3 - 1) * static_cast<float>(extent);
        }
        return Unit() * static_cast<float>(extent);
    }

    PointerInput Event(const engine::Screen& screen) {
        PointerInput input;
        const int kind = Below(100);
        input.type = kind < 20   ? PointerInput::Type::DOWN
                     : kind < 80 ? PointerInput::Type::MOVE
                     : kind < 94 ? PointerInput::Type::UP
                     : kind < 98 ? PointerInput::Type::CANCEL
                                 : PointerInput::Type::WHEEL;
        // The mouse and four fingers, and once in a while an id never seen before.
        input.pointerId = Below(50) == 0 ? Below(1000) : Below(5);
        input.position = {Coordinate(screen.width), Coordinate(screen.height)};
        input.wheel = {Coordinate(3), Coordinate(3)};
        return input;
    }

    engine::Screen Screen() {
        static const engine::Screen screens[] = {
            {1920, 1080, {0, 0, 1920, 1080}},
            {2048, 1536, {0, 0, 2048, 1536}},
            {2436, 1125, {132, 63, 2172, 1062}},
            {1080, 1920, {0, 102, 1080, 1716}},
            {1280, 800, {0, 0, 1280, 800}},
            {3840, 1080, {0, 0, 3840, 1080}},
            {1, 1, {0, 0, 1, 1}},
            {640, 1, {0, 0, 640, 1}},
            {1, 640, {0, 0, 1, 640}},
            {800, 600, {0, 0, 0, 0}},
        };
        return screens[Below(static_cast<int>(std::size(screens)))];
    }

    float FrameTime() {
        const int kind = Below(100);
        return kind < 2 ? 0.0f : kind < 4 ? 0.1f : Unit() * 0.05f;
    }

private:
    std::mt19937 m_random;
};

TEST(PointerSoakTest, AStormOfRandomInputLeavesTheGameWholeAndPlayable) {
    const long events = EnvironmentNumber("TANDORA_SOAK_EVENTS", 60000);
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("TANDORA_SOAK_SEED", 20261223));
    std::printf("pointer storm: %ld events, seed %u\n", events, seed);
    Storm storm(seed);

    test::HeadlessGame game;
    engine::Engine& engine = game.game().engine();
    // Drawn now and then, so that whatever the storm does to the pictures is drawn too.
    headless::HeadlessRenderer renderer({480, 270}, test::AssetDirectory() / "pictures");
    engine.setScreen(*LaunchOptions::DeviceScreen("phone"));
    game.StartMainScene();
    SceneController& navigator = game.navigator();

    long sent = 0;
    for (long frame = 0; sent < events; ++frame) {
        if (frame % 600 == 0) {
            engine.setScreen(storm.Screen());
        }
        // A child tapping the map's buttons opens levels; the storm does the rest.
        if (navigator.currentLevel() < 0 && frame % 120 == 0) {
            navigator.OpenLevel(storm.Below(navigator.levelCount()));
        }
        if (storm.Below(200) == 0) {
            engine.input().PushBack();
        }
        const int burst = storm.Below(12);
        for (int i = 0; i < burst; ++i) {
            engine.input().Push(storm.Event(engine.screen()));
        }
        sent += burst;
        game.Step(storm.FrameTime());
        if (frame % 40 == 0) {
            engine.Render(renderer);
        }
        if (const GameController* board = navigator.level(navigator.currentLevel())) {
            for (const auto& ref : board->gameImages()) {
                if (const GameImage* picture = ref.get()) {
                    ASSERT_TRUE(std::isfinite(picture->position().x) &&
                                std::isfinite(picture->position().y))
                        << picture->sprite().name << " was moved nowhere in frame " << frame;
                }
            }
        }
    }

    // The storm is over: every finger lifts, the screen is a phone's again.
    for (int id = 0; id < 1000; ++id) {
        engine.input().Push({PointerInput::Type::CANCEL, id, {0, 0}});
    }
    engine.setScreen(*LaunchOptions::DeviceScreen("phone"));
    game.Run(2);

    if (navigator.currentLevel() < 0 ||
        game.Get<GameFinishController>().object().activeInHierarchy()) {
        navigator.GoToMenu();
        navigator.OpenLevel(0);
        game.Run(1);
    }
    test::OpenBoard board(game);
    for (const auto& ref : board.controller().gameImages()) {
        const GameImage* picture = ref.get();
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->isDragging()) << picture->sprite().name << " is still held";
        for (const float value : {picture->position().x, picture->position().y}) {
            EXPECT_TRUE(std::isfinite(value)) << picture->sprite().name << " is nowhere";
        }
        if (picture->isActiveAndEnabled()) {
            const SourcePosition* slot = board.SlotOf(picture->sprite().name);
            ASSERT_NE(slot, nullptr) << picture->sprite().name << " has no slot";
            const engine::Vec2 at = board.WindowCenter(picture->object());
            const engine::Vec2 home = board.WindowCenter(slot->object());
            EXPECT_NEAR(at.x, home.x, 1) << picture->sprite().name << " is not back in its slot";
            EXPECT_NEAR(at.y, home.y, 1) << picture->sprite().name << " is not back in its slot";
        }
    }

    // And the level can still be finished by a finger.
    test::ScriptedPointer finger = board.Finger();
    const int level = navigator.currentLevel();
    for (const engine::Sprite& picture : board.layout().sprites()) {
        for (int i = 0; i < 120 && (board.Picture(picture.name) == nullptr ||
                                    !board.Picture(picture.name)->interactable());
             ++i) {
            game.Step();
        }
        if (board.Picture(picture.name) != nullptr) {
            board.Place(finger, picture.name);
        }
    }
    game.Run(1);
    EXPECT_TRUE(game.Get<GameFinishController>().object().activeSelf())
        << "level " << level + 1 << " could not be finished after the storm";
}

}  // namespace
