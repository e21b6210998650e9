// The boards' scenes as a child sees them, on every level and device shape: each silhouette
// stays the strongest shape on its scene (at least 7:1 in contrast against the scene around and
// under it), and a screenshot of the first board of each chapter is written to screenshots/ in
// the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "play/OpenBoard.h"
#include "support/Contrast.h"

namespace {

using engine::Color32;
using engine::Vec2;
using test::Contrast;
using test::HalfSize;
using test::Luminance;

// A device by name, or a whole screen of the given size ("portrait:1080x1920").
engine::Screen Named(std::string_view name) {
    // A colon marks an explicit size. For "portrait:1080x1920" the text after it splits at the x
    // into width 1080 and height 1920, and the rectangle then covers the whole screen.
    if (const auto colon = name.find(':'); colon != std::string_view::npos) {
        const std::string size(name.substr(colon + 1));
        const int width = std::stoi(size.substr(0, size.find('x')));
        const int height = std::stoi(size.substr(size.find('x') + 1));
        return {width, height, {0, 0, static_cast<float>(width), static_cast<float>(height)}};
    }
    // A name without a colon has to be one DeviceScreen knows, because the result is dereferenced
    // directly.
    return *LaunchOptions::DeviceScreen(std::string(name));
}

// Cuts "portrait:1080x1920" down to "portrait". Without a colon, find gives npos and substr keeps
// the whole name. Both the test names and the screenshot files use the short form, as gtest
// accepts only letters, digits and underscores in a parameter name.
std::string ShapeName(std::string_view name) {
    return std::string(name.substr(0, name.find(':')));
}

// Members are initialised in the order they are declared, so screen must stay ahead of renderer,
// which takes its size from it, and game ahead of board.
class SceneryScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    SceneryScreenshotTest()
        : screen(HalfSize(Named(GetParam()))),
          renderer({screen.width, screen.height}, test::AssetDirectory() / "pictures") {
        // The engine gets the very screen the renderer was sized from, so a window rectangle can
        // be used directly to index the rendered pixels.
        game.game().engine().setScreen(screen);
        game.StartMainScene();
    }

    engine::Screen screen;
    headless::HeadlessRenderer renderer;
    test::HeadlessGame game;
    test::OpenBoard board{game};
};

TEST_P(SceneryScreenshotTest, EverySilhouetteStandsOutFromItsSceneBySevenToOne) {
    const std::filesystem::path directory = test::AssetDirectory().parent_path() / "screenshots";
    std::filesystem::create_directories(directory);
    const auto& levels = test::ShippedContent().levels;
    std::set<int> shotChapters;
    for (int index = 0; index < static_cast<int>(levels.size()); ++index) {
        const LevelData& level = levels[index];
        game.navigator().OpenLevel(index);
        game.Run(0.5f);
        // insert reports true only the first time a chapter number turns up, so later levels of
        // that chapter take no screenshot but are still measured.
        if (shotChapters.insert(level.chapter).second) {
            game.game().engine().Render(renderer, true);
            const std::filesystem::path file =
                directory / ("chapter-" + std::to_string(level.chapter) + "-" + level.name + "-" +
                             ShapeName(GetParam()) + ".png");
            ASSERT_TRUE(renderer.Screenshot(file)) << file;
        }
        // The scene alone (silhouettes hidden), then with the silhouettes.
        std::vector<engine::SceneObject*> silhouettes;
        // Collected afresh for each level, because the silhouettes belong to the board that is
        // open now.
        for (const auto& destination : board.layout().destinations()) {
            silhouettes.push_back(&destination->object());
        }
        for (engine::SceneObject* silhouette : silhouettes) {
            silhouette->SetActive(false);
        }
        game.game().engine().Render(renderer, true);
        // This has to be a copy: the next Render draws with the same renderer. The second image
        // can stay a reference, since nothing more is rendered while it is read.
        const std::vector<Color32> scene = renderer.Pixels();
        for (engine::SceneObject* silhouette : silhouettes) {
            silhouette->SetActive(true);
        }
        game.game().engine().Render(renderer, true);
        const std::vector<Color32>& shown = renderer.Pixels();

        for (engine::SceneObject* silhouette : silhouettes) {
            const engine::Rect r = board.WindowRect(*silhouette);
            constexpr float Ring = 8;
            double sceneDarkest = 1;
            double shapeLightest = 0;
            int shapePixels = 0;
            // The window reaches 8 pixels beyond the silhouette on each side and is clamped to the
            // screen, so a shape near the border never indexes outside the pixels.
            for (int y = std::max(0, static_cast<int>(r.yMin() - Ring));
                 y < std::min(screen.height, static_cast<int>(r.yMax() + Ring)); ++y) {
                for (int x = std::max(0, static_cast<int>(r.xMin() - Ring));
                     x < std::min(screen.width, static_cast<int>(r.xMax() + Ring)); ++x) {
                    const std::size_t at =
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) +
                        static_cast<std::size_t>(x);
                    const double under = Luminance(scene[at]);
                    // Takes the darkest scene pixel under the shape or in the ring around it, so
                    // one dark spot is enough to lower the measured contrast.
                    sceneDarkest = std::min(sceneDarkest, under);
                    // The silhouette's body: where it hides nearly all of the scene (its
                    // edge, partly covering, is left out).
                    const double now = Luminance(shown[at]);
                    // Over a scene pixel of luminance 0.6, a pixel counts as body below 0.03.
                    // Where the scene is fully black nothing can count, as the comparison is
                    // strict.
                    if (now < 0.05 * under) {
                        shapeLightest = std::max(shapeLightest, now);
                        ++shapePixels;
                    }
                }
            }
            // With no body pixels shapeLightest would still be 0, and the contrast check below
            // would be judging a shape that was never found.
            ASSERT_GT(shapePixels, 50) << level.name << ": " << silhouette->name();
            EXPECT_GE(Contrast(sceneDarkest, shapeLightest), 7.0)
                << level.name << " (" << level.theme << "): " << silhouette->name()
                << ": the scene around it falls to luminance " << sceneDarkest
                << ", the silhouette rises to " << shapeLightest;
        }
        game.navigator().GoToMenu();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SceneryScreenshotTest,
                         ::testing::Values("phone", "tablet", "wide", "portrait:1080x1920"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // The parameter itself holds a colon for the portrait screen, which
                             // gtest would reject as a name.
                             return ShapeName(param.param);
                         });

}  // namespace
