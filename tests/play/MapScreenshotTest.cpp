// The map as a child sees it, rasterised by the headless renderer into screenshots/ in the build
// folder for a fresh store, mid-game and all levels completed, on the three device shapes, a
// portrait window and a 16:10 laptop; and, over a sweep of window shapes with notches on either
// side, every button inside the safe area with nothing overlapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/ScreenGeometry.h"
#include "backends/headless/HeadlessRenderer.h"
#include "menu/MainMenu.h"
#include "menu/MenuButton.h"
#include "support/HeadlessGame.h"
#include "support/TempDir.h"

namespace {

// The name ends up in the screenshot file names and as the suffix of the test name, so it has to
// be unique and hold only letters, digits or underscores, as googletest demands of parameter
// names.
struct Shape {
    const char* name;
    engine::Screen screen;
};

// The first three names must be ones DeviceScreen knows, because its result is dereferenced while
// the table is built. The last two give a safe area as large as the window.
const Shape Shapes[] = {
    {"phone", *LaunchOptions::DeviceScreen("phone")},
    {"tablet", *LaunchOptions::DeviceScreen("tablet")},
    {"wide", *LaunchOptions::DeviceScreen("wide")},
    {"portrait", {720, 1280, {0, 0, 720, 1280}}},
    {"laptop", {1280, 800, {0, 0, 1280, 800}}},
};

// A data folder whose prefs.json has the first `completed` levels done and the next current.
void WriteProgress(const std::filesystem::path& folder, int completed) {
    std::ofstream out(folder / "prefs.json");
    out << "{\"int\": {";
    for (int i = 0; i < 20; ++i) {
        // With 9 completed, levels 1 to 9 get 3, level 10 gets 2 and the rest 0. With 20 completed
        // no index equals the count, so no level is marked current.
        const int state = i < completed ? 3 : i == completed ? 2 : 0;
        // Level numbers start at 1 and are padded to two digits: index 8 gives level-09, index 9
        // gives level-10.
        out << (i > 0 ? ", " : "") << "\"level-" << (i < 9 ? "0" : "") << i + 1 << "\": " << state;
    }
    // The stream is closed when the function returns, so the file is complete before a game is
    // made on the folder.
    out << "}, \"float\": {}, \"text\": {}}";
}

std::filesystem::path ScreenshotDirectory() {
    const std::filesystem::path directory = test::AssetDirectory().parent_path() / "screenshots";
    std::filesystem::create_directories(directory);
    return directory;
}

// The height comes from the engine's screen at the time of the call, so setScreen has to come
// first.
engine::Rect WindowRect(test::HeadlessGame& game, const engine::SceneObject& object) {
    return ScreenGeometry::WindowRect(object, game.game().engine().screen().height);
}

// The safe area in window pixels, y downwards.
engine::Rect SafeWindowRect(const engine::Screen& screen) {
    // The safe area counts y upwards from the bottom. In a window 1000 high, an area with y 40 and
    // height 900 gets its top edge at 1000 - 40 - 900 = 60.
    const engine::Rect& s = screen.safeArea;
    return {s.x, static_cast<float>(screen.height) - s.y - s.height, s.width, s.height};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    // An edge may stick out by half a pixel, so float rounding in the layout does not fail the
    // test.
    constexpr float Slack = 0.5f;
    return inner.x >= outer.x - Slack && inner.y >= outer.y - Slack &&
           inner.xMax() <= outer.xMax() + Slack && inner.yMax() <= outer.yMax() + Slack;
}

// Two round buttons overlap when their centres are closer than their radii together.
bool DiscsOverlap(const engine::Rect& a, const engine::Rect& b) {
    // The width serves as the diameter, so both rectangles should be square. Two discs 100 wide
    // count as overlapping once their centres are less than 99.5 apart.
    const float distance = glm::length(a.center() - b.center());
    return distance < (a.width + b.width) / 2 - 0.5f;
}

class MapScreenshotTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MapScreenshotTest, TheMapAtEveryStageOfProgressLooksAsDesigned) {
    const Shape& shape = GetParam();
    struct Stage {
        const char* name;
        int completed;
    };
    for (const Stage stage : {Stage{"fresh", 0}, Stage{"mid-game", 9}, Stage{"completed", 20}}) {
        SCOPED_TRACE(stage.name);
        test::TempDir data;
        // The progress has to be on disk before the game is constructed on this folder.
        WriteProgress(data.path(), stage.completed);
        test::HeadlessGame game(data.path(), test::ShippedContent());
        game.game().engine().setScreen(shape.screen);
        game.StartMainScene();
        game.Run(0.5f);
        // The picture has the same size as the screen, so positions from WindowRect can be used
        // directly as pixel coordinates below.
        headless::HeadlessRenderer renderer({shape.screen.width, shape.screen.height},
                                            test::AssetDirectory() / "pictures");
        game.game().engine().Render(renderer, true);
        const std::filesystem::path file =
            ScreenshotDirectory() / (std::string("map-") + stage.name + "-" + shape.name + ".png");
        ASSERT_TRUE(renderer.Screenshot(file)) << file;

        // The current level's dot shows its colour in the ring around its picture.
        MainMenu& menu = game.Get<MainMenu>();
        // With all 20 completed there is no button at index 20, so the last level's button is
        // sampled instead.
        const int current = std::min(stage.completed, 19);
        const engine::Rect button = WindowRect(game, menu.button(current)->object());
        // y runs downwards, so the sample lies above the centre. On a button 100 high it is 36
        // pixels up, 14 inside the top edge.
        const engine::Color32 ring =
            renderer.Pixel(static_cast<int>(button.center().x),
                           static_cast<int>(button.center().y - button.height * 0.36f));
        const engine::Color32 colour = engine::ToColor32(menu.button(current)->pointColor());
        // The largest difference among red, green and blue counts, so a single channel that is off
        // by more than 12 fails. Alpha is not compared.
        EXPECT_LE(std::max({std::abs(ring.r - colour.r), std::abs(ring.g - colour.g),
                            std::abs(ring.b - colour.b)}),
                  12);
    }
}

// This covers the hand test further down as well, since googletest pairs suites with their
// parameters only when it is initialised.
INSTANTIATE_TEST_SUITE_P(Shapes, MapScreenshotTest, ::testing::ValuesIn(Shapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// The map's demonstration on every shape, showing a level of each row and corner: the hand never
// crosses the about line's text, and the moment it presses is written to screenshots/.
TEST_P(MapScreenshotTest, TheHandShowsEveryLevelWithoutCrossingTheAboutLine) {
    const Shape& shape = GetParam();
    // The first level, the bottom row's middle, a top corner, the last.
    for (const int current : {0, 7, 8, 11, 16, 19}) {
        SCOPED_TRACE("current level " + std::to_string(current + 1));
        test::TempDir data;
        // The index is also the number of levels done: 7 means seven completed and level 8
        // current.
        WriteProgress(data.path(), current);
        test::HeadlessGame game(data.path(), test::ShippedContent());
        game.game().engine().setScreen(shape.screen);
        game.StartMainScene();
        MainMenu& menu = game.Get<MainMenu>();
        engine::SceneObject& cursor = *menu.tutorial()->cursor();
        const engine::SceneObject& hand = *cursor.Find("Hand/Fill");
        // Measured once, before any step, whereas the hand is measured again on each frame.
        const engine::Rect about =
            WindowRect(game, *game.world().Find("Canvas/MainMenu/SafeArea/AboutArea/About"));
        // Six seconds of game time is the limit, so a demonstration that never starts fails the
        // assertion below rather than looping forever.
        float waited = 0;
        while (!cursor.activeSelf() && waited < 6) {
            game.Step(1.0f / 60);
            waited += 1.0f / 60;
        }
        ASSERT_TRUE(cursor.activeSelf());
        bool shot = false;
        while (cursor.activeSelf()) {
            const engine::Rect r = WindowRect(game, hand);
            ASSERT_FALSE(r.Overlaps(about))
                << "the hand at (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
                << ") crosses the about line";
            // A scale below 0.85 is taken as the press. The flag keeps the later frames of the
            // same press from counting again.
            if (!shot && cursor.rect().localScale().x < 0.85f) {
                shot = true;
                // Only levels 8 and 17 are pictured, but the flag is set for all six, so the check
                // after the loop holds for each.
                if (current == 7 || current == 16) {
                    headless::HeadlessRenderer renderer({shape.screen.width, shape.screen.height},
                                                        test::AssetDirectory() / "pictures");
                    game.game().engine().Render(renderer, true);
                    const std::filesystem::path file =
                        ScreenshotDirectory() / ("map-hand-level-" + std::to_string(current + 1) +
                                                 "-" + shape.name + ".png");
                    ASSERT_TRUE(renderer.Screenshot(file)) << file;
                }
            }
            game.Step(1.0f / 60);
        }
        EXPECT_TRUE(shot) << "the hand pressed";
    }
}

TEST(MapFitTest, OnEveryWindowShapeTheButtonsLieInTheSafeAreaAndNothingOverlaps) {
    struct Size {
        int width;
        int height;
    };
    // Ordered from narrowest to widest, from 9:16 to 3:1, with a pair one pixel apart around a
    // ratio of 1.35. Each size runs with three notch settings, 39 games in all.
    const Size sizes[] = {{720, 1280},  {1080, 1350}, {1000, 1000}, {1200, 900},  {1349, 1000},
                          {1350, 1000}, {1440, 900},  {1600, 900},  {1920, 1080}, {2000, 1000},
                          {2436, 1125}, {2400, 1000}, {3000, 1000}};
    for (const Size size : sizes) {
        for (const int notch : {0, 1, -1}) {
            const std::string trace = std::to_string(size.width) + "x" +
                                      std::to_string(size.height) + " notch " +
                                      std::to_string(notch);
            SCOPED_TRACE(trace);
            const float inset = notch == 0 ? 0 : std::min(size.width, size.height) * 0.06f;
            // A notch of 1 is on the left and -1 on the right. At 2000x1000 the inset is 60: the
            // safe width is 1940 in both cases, starting at 60 or at 0.
            engine::Screen screen{
                size.width,
                size.height,
                {notch > 0 ? inset : 0, 0, size.width - inset, static_cast<float>(size.height)}};
            test::HeadlessGame game;
            game.game().engine().setScreen(screen);
            game.StartMainScene();
            game.Step();
            const engine::Rect safe = SafeWindowRect(screen);
            MainMenu& menu = game.Get<MainMenu>();

            std::vector<engine::Rect> levels;
            for (int i = 0; i < menu.buttonCount(); ++i) {
                levels.push_back(WindowRect(game, menu.button(i)->object()));
                EXPECT_TRUE(Inside(levels.back(), safe)) << "level " << i + 1;
                // Comparing only with earlier buttons tests each pair once and never a button with
                // itself.
                for (int j = 0; j < i; ++j) {
                    EXPECT_FALSE(DiscsOverlap(levels[i], levels[j]))
                        << "levels " << j + 1 << " and " << i + 1;
                }
            }
            // The about line has a parent of its own, while the other two sit under MenuButtons,
            // hence the two forms of path.
            for (const char* name : {"Settings", "Collection", "AboutArea/About"}) {
                const engine::SceneObject* object = game.world().Find(
                    std::string("Canvas/MainMenu/SafeArea/") +
                    (std::string(name) == "AboutArea/About" ? name
                                                            : std::string("MenuButtons/") + name));
                ASSERT_NE(object, nullptr) << name;
                const engine::Rect r = WindowRect(game, *object);
                EXPECT_TRUE(Inside(r, safe)) << name;
                for (std::size_t i = 0; i < levels.size(); ++i) {
                    // Here the level's whole bounding square counts, which is stricter than the
                    // disc test: touching an empty corner already fails.
                    EXPECT_FALSE(r.Overlaps(levels[i])) << name << " and level " << i + 1;
                }
            }
        }
    }
}

}  // namespace
