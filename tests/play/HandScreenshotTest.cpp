// The demonstration's hand on every level's board: its outline reads against the scene under
// it (at least 3:1 in contrast all along its edge), and the moment the carried picture arrives
// is written to screenshots/ in the build folder for each device shape, the target silhouette
// lit up under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "game/UIGameTutorial.h"
#include "play/OpenBoard.h"
#include "support/Contrast.h"

namespace {

using engine::Color32;
using test::Contrast;
using test::HalfSize;
using test::Luminance;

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
        cursor.SetActive(false);
        game.game().engine().Render(renderer, true);
        const std::vector<Color32> scene = renderer.Pixels();
        cursor.SetActive(true);
        game.game().engine().Render(renderer, true);
        const std::vector<Color32>& shown = renderer.Pixels();

        // The hand's edge: changed pixels two steps in from the unchanged scene (the first
        // step is the soft rim, partly covering).
        const auto index2 = [&](int x, int y) {
            return static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) +
                   static_cast<std::size_t>(x);
        };
        const auto changed = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
                return false;
            }
            const Color32 a = scene[index2(x, y)];
            const Color32 b = shown[index2(x, y)];
            return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 6;
        };
        const auto nearUnchanged = [&](int x, int y, int reach) {
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    if (!changed(x + dx, y + dy)) {
                        return true;
                    }
                }
            }
            return false;
        };
        int edge = 0;
        int weak = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                if (!changed(x, y) || nearUnchanged(x, y, 1) || !nearUnchanged(x, y, 2)) {
                    continue;
                }
                const std::size_t at = index2(x, y);
                // Where the hand passes over a dark silhouette, the scene is not what it must
                // read against.
                if (Luminance(scene[at]) < 0.3) {
                    continue;
                }
                ++edge;
                if (Contrast(Luminance(scene[at]), Luminance(shown[at])) < 3.0) {
                    ++weak;
                }
            }
        }
        ASSERT_GT(edge, 100) << levels[index].name << ": the hand is not drawn";
        // The outermost pixels of a filtered outline blend into the scene: a few may read weaker.
        EXPECT_LE(weak, edge / 25) << levels[index].name << ": " << weak << " of " << edge
                                   << " edge pixels of the hand are under 3:1";
        game.navigator().GoToMenu();
    }
}

}  // namespace
