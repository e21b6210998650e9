// The settings and the collection reached from the map as a child reaches them, headless on
// every device shape: the map's bar opens each with a real tap, which stops the map's pointer
// demonstration, the overlay's own close button closes it, and the map takes taps again; and on
// window shapes between and beyond the devices' every control is whole inside the safe area;
// "back" (Escape) closes the parental gate first, then the overlay.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/ScreenGeometry.h"
#include "collection/CollectionController.h"
#include "menu/MainMenu.h"
#include "settings/ParentalGate.h"
#include "settings/SettingsController.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPointer.h"

namespace {

// Runs one game per device shape, each test starting from a fresh game with its map showing.
// DeviceScreen's result is dereferenced unchecked, so every parameter must be a shape name it
// knows.
class OverlaysFromTheMapTest : public ::testing::TestWithParam<const char*> {
protected:
    OverlaysFromTheMapTest() {
        // The screen is set before the main scene starts, so the scene comes up at the tested size
        // instead of being resized afterwards.
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen(GetParam()));
        game.StartMainScene();
    }
    void Tap(const std::string& path) { mouse.Click(std::string_view(path)); }

    test::HeadlessGame game;
    // Declared after the game because members are built in order: the pointer takes the game's
    // engine, and its lambda steps the game for each frame a gesture needs. Destruction runs the
    // other way, so the pointer goes first.
    test::ScriptedPointer mouse{game.game().engine(), [this](float dt) { game.Step(dt); }};
};

TEST_P(OverlaysFromTheMapTest, TheBarOpensEachOverlayWhichStopsTheHandAndItsCloseButtonClosesIt) {
    // The button is only the last part of a path under MenuButtons, while the close button is a
    // full path. The shown state is a function so that it is asked afresh before and after each
    // tap.
    struct Overlay {
        const char* button;
        const char* close;
        std::function<bool()> shown;
    };
    const Overlay overlays[] = {
        {"Settings", "Canvas/Settings/Area/Panel/Close",
         [&] { return game.Get<SettingsController>().isActiveAndEnabled(); }},
        {"Collection", "Canvas/Collection/Area/Close",
         [&] { return game.Get<CollectionController>().isActiveAndEnabled(); }},
    };
    MainMenu& menu = *game.navigator().mainMenu();
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.button);
        // The map is shown afresh, so its demonstration waits again.
        game.navigator().OpenLevel(0);
        game.navigator().GoToMenu();
        // A second and a half is enough for the demonstration to start. This must be an ASSERT: if
        // it never ran, the checks below that it has stopped would pass without proving anything.
        game.Run(1.5f);
        ASSERT_TRUE(menu.tutorial()->running());

        Tap(std::string("Canvas/MainMenu/SafeArea/MenuButtons/") + overlay.button);
        EXPECT_TRUE(overlay.shown());
        EXPECT_FALSE(menu.tutorial()->running());
        // Six seconds is four times the 1.5 that sufficed for the start above, so a demonstration
        // that was merely waiting again would be caught.
        game.Run(6.0f);
        EXPECT_FALSE(menu.tutorial()->running()) << "it does not come back while the map stays";
        // -1 means that no level is open, so the tap on the bar did not also reach a level on the
        // map behind it.
        EXPECT_EQ(game.navigator().currentLevel(), -1);

        Tap(overlay.close);
        EXPECT_FALSE(overlay.shown());
        EXPECT_TRUE(menu.isActiveAndEnabled());
        // The map takes taps again: its first level opens.
        ASSERT_TRUE(game.OpenFromMap(mouse, 0));
        game.navigator().GoToMenu();
        game.Run(1.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, OverlaysFromTheMapTest,
                         ::testing::Values("phone", "tablet", "wide"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // The shape becomes the end of the test's name, so it must be unique
                             // and made of characters that GoogleTest accepts, which excludes
                             // spaces and hyphens.
                             return std::string(param.param);
                         });

}  // namespace

namespace {

// Each edge may stick out by half a pixel, which absorbs rounding in the layout. With an outer
// left edge at 132, an inner one at 131.5 passes and one at 131.4 fails.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

TEST(OverlayShapesTest, OnEveryWindowShapeEveryControlIsWholeOnScreenAndTheCloseButtonsWork) {
    const engine::Screen shapes[] = {
        {800, 600, {0, 0, 800, 600}},        {1366, 768, {0, 0, 1366, 768}},
        {1000, 1000, {0, 0, 1000, 1000}},    {600, 1000, {0, 0, 600, 1000}},
        {2560, 1080, {0, 0, 2560, 1080}},    {1280, 800, {0, 0, 1280, 800}},
        {2436, 1125, {132, 63, 2172, 1062}}, {1125, 2436, {0, 102, 1125, 2232}},
    };
    for (const engine::Screen& screen : shapes) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // A new game for each shape, so no overlay, scroll position or layout is carried over from
        // the shape before.
        test::HeadlessGame game;
        game.game().engine().setScreen(screen);
        game.StartMainScene();
        test::ScriptedPointer mouse(game.game().engine(), [&game](float dt) { game.Step(dt); });
        // The safe area is measured upwards from the bottom and window rectangles downwards from
        // the top, so its upper edge becomes the new y. For 2436x1125 that is 1125 - (63 + 1062) =
        // 0, leaving the 63 pixel margin at the bottom.
        const engine::Rect safe{screen.safeArea.x, screen.height - screen.safeArea.yMax(),
                                screen.safeArea.width, screen.safeArea.height};
        // ASSERT_NE leaves only this lambda, so a missing control is reported and the remaining
        // paths are still checked. It also requires the lambda to return nothing.
        const auto onScreen = [&](const std::string& path) {
            const engine::SceneObject* object = game.world().Find(path);
            ASSERT_NE(object, nullptr) << path;
            const engine::Rect r = ScreenGeometry::WindowRect(*object, screen.height);
            EXPECT_TRUE(Inside(r, safe))
                << path << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
        };

        game.navigator().ShowSettings();
        // Rectangles are read after two whole frames, not straight after the call that shows the
        // overlay.
        game.Steps(2);
        for (const char* part : {"Close", "Rate", "Mail", "Music/Mute", "Sounds/Mute",
                                 "Music/Slider", "Sounds/Slider", "Music/Icon"}) {
            onScreen(std::string("Canvas/Settings/Area/Panel/") + part);
        }
        // The gate is asked directly with an action that does nothing, since only its controls
        // matter here. It sits under the settings in the scene, so they are opened before it and
        // closed after it.
        game.Get<ParentalGate>().Ask([] {});
        game.Steps(2);
        for (const char* part : {"Close", "Answer1", "Answer2", "Answer3", "Question"}) {
            onScreen(std::string("Canvas/Settings/Gate/Area/Panel/") + part);
        }
        mouse.Click("Canvas/Settings/Gate/Area/Panel/Close");
        mouse.Click("Canvas/Settings/Area/Panel/Close");
        EXPECT_FALSE(game.Get<SettingsController>().isActiveAndEnabled());

        game.navigator().ShowCollection();
        game.Steps(2);
        onScreen("Canvas/Collection/Area/Close");
        onScreen("Canvas/Collection/Area/Sheet/Viewport");
        // The first row of cards is whole in the list, left to right.
        const engine::Rect view = ScreenGeometry::WindowRect(
            *game.world().Find("Canvas/Collection/Area/Sheet/Viewport"), screen.height);
        const auto& cells = game.Get<CollectionController>().collectionItems();
        // Cells are found by picture name, and at() throws when the first shipped picture has
        // none. Its card is measured against the list's viewport, which is tighter than the safe
        // area.
        const CollectionItem* first = cells.at(test::ShippedContent().pictures.front()).get();
        EXPECT_TRUE(Inside(ScreenGeometry::WindowRect(first->object(), screen.height), view));
        mouse.Click("Canvas/Collection/Area/Close");
        EXPECT_FALSE(game.Get<CollectionController>().isActiveAndEnabled());
    }
}

}  // namespace

namespace {

TEST(OverlayBackTest, BackClosesTheGateFirstThenTheSettingsAndTheCollectionWithTheirClick) {
    test::HeadlessGame game;
    game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
    game.StartMainScene();
    // The press is only queued by PushBack; the step is the frame that handles it, so each call is
    // exactly one press.
    const auto back = [&] {
        game.game().engine().input().PushBack();
        game.Step();
    };
    // The count runs over the whole game, so the checks compare it with a value taken just before
    // the press.
    const auto clicks = [&] { return game.audio().PlayCount("sounds/click.wav"); };
    auto& settings = game.Get<SettingsController>();
    auto& gate = game.Get<ParentalGate>();

    game.navigator().ShowSettings();
    game.Step();
    gate.Ask([] { ADD_FAILURE() << "back is never an answer"; });
    int before = clicks();
    back();
    EXPECT_FALSE(gate.isOpen());
    EXPECT_TRUE(settings.isActiveAndEnabled()) << "the gate closes first";
    EXPECT_EQ(clicks(), before + 1) << "as a tap on its close button";
    back();
    EXPECT_FALSE(settings.isActiveAndEnabled());
    EXPECT_TRUE(game.navigator().mainMenu()->isActiveAndEnabled());

    auto& collection = game.Get<CollectionController>();
    game.navigator().ShowCollection();
    game.Step();
    // Taken again because the presses that closed the gate and the settings may have raised the
    // count.
    before = clicks();
    back();
    EXPECT_FALSE(collection.isActiveAndEnabled());
    EXPECT_EQ(clicks(), before + 1);
    back();  // on the map, back does nothing
    EXPECT_TRUE(game.navigator().mainMenu()->isActiveAndEnabled());
    EXPECT_EQ(game.navigator().currentLevel(), -1);
}

}  // namespace
