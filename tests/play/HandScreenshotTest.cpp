// The demonstrations' hands, on every level's board and over every level of the map: the outline
// reads against the scene under it (at least 3:1 in contrast all along its edge).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "game/UIGameTutorial.h"
#include "menu/MainMenu.h"
#include "menu/MenuButton.h"
#include "play/OpenBoard.h"
#include "support/Contrast.h"

namespace {

using engine::Color32;
using test::HalfSize;

// Draws the frame without and with the hand and checks the hand's edge against the scene.
// The outermost pixels of a filtered outline blend into the scene: a few may read weaker.
void ExpectTheHandReads(test::HeadlessGame& game, headless::HeadlessRenderer& renderer,
                        engine::SceneObject& cursor, const std::string& where) {
    const engine::Screen& screen = game.game().engine().screen();
    cursor.SetActive(false);
    game.game().engine().Render(renderer, true);
    const std::vector<Color32> scene = renderer.Pixels();
    cursor.SetActive(true);
    game.game().engine().Render(renderer, true);
    const test::EdgeContrast hand =
        test::MeasureEdge(scene, renderer.Pixels(), screen.width, screen.height);
    ASSERT_GT(hand.edge, 100) << where << ": the hand is not drawn";
    EXPECT_LE(hand.weak, hand.edge / 25) << where << ": " << hand.weak << " of " << hand.edge
                                         << " edge pixels of the hand are under 3:1";
}

TEST(HandScreenshotTest, TheHandsOutlineReadsAtThreeToOneOnEveryLevel) {
    // The phone's shape at half its pixels: enough to see the outline, quick for twenty boards.
    const engine::Screen screen = HalfSize(*LaunchOptions::DeviceScreen("phone"));
    headless::HeadlessRenderer renderer({screen.width, screen.height},
                                        test::AssetDirectory() / "pictures");
    test::HeadlessGame game;
    game.game().engine().setScreen(screen);
    game.StartMainScene();
    test::OpenBoard board{game};

    const auto& levels = test::ShippedContent().levels;
    for (int index = 0; index < static_cast<int>(levels.size()); ++index) {
        game.navigator().OpenLevel(index);
        game.Step();
        const std::string path = "Canvas/" + levels[index].name + "/Cursor";
        engine::SceneObject& cursor = *game.world().Find(path);
        // The hand at rest over the middle of the board, without its soft shadow.
        cursor.rect().setLocalPosition({0, 60, 0});
        game.world().Find(path + "/Hand/Shadow")->SetActive(false);
        ExpectTheHandReads(game, renderer, cursor, levels[index].name);
        game.navigator().GoToMenu();
    }
}

TEST(HandScreenshotTest, TheMapsHandReadsAtThreeToOneOverEveryLevelAndChapter) {
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        const engine::Screen screen = HalfSize(*LaunchOptions::DeviceScreen(device));
        headless::HeadlessRenderer renderer({screen.width, screen.height},
                                            test::AssetDirectory() / "pictures");
        test::HeadlessGame game;
        game.game().engine().setScreen(screen);
        game.StartMainScene();
        game.Step();
        MainMenu& menu = game.Get<MainMenu>();
        engine::SceneObject& cursor = *menu.tutorial()->cursor();
        cursor.Find("Hand/Shadow")->SetActive(false);
        // The map behind the hand, without the buttons: a lock under the fingertip is as yellow
        // as the hand and would read as the hand's edge.
        for (int level = 0; level < menu.buttonCount(); ++level) {
            menu.button(level)->object().SetActive(false);
        }
        // The fingertip on each level's spot, as when the hand shows it: the hand hangs over
        // the chapter's ground, its decorations and the path.
        for (int level = 0; level < menu.buttonCount(); ++level) {
            const engine::Vec2 spot = menu.button(level)->position();
            cursor.rect().setLocalPosition({spot.x, spot.y, 0});
            ExpectTheHandReads(game, renderer, cursor, "level " + std::to_string(level + 1));
        }
    }
}

}  // namespace
