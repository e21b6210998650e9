// The settings and the collection reached from the map as a child reaches them, headless on
// every device shape: the map's bar opens each with a real tap, which stops the map's pointer
// demonstration, the overlay's own close button closes it, and the map takes taps again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LaunchOptions.h"
#include "collection/CollectionController.h"
#include "menu/MainMenu.h"
#include "settings/SettingsController.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPointer.h"

namespace {

class OverlaysFromTheMapTest : public ::testing::TestWithParam<const char*> {
protected:
    OverlaysFromTheMapTest() {
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen(GetParam()));
        game.StartMainScene();
    }
    void Tap(const std::string& path) { mouse.Click(std::string_view(path)); }

    test::HeadlessGame game;
    test::ScriptedPointer mouse{game.game().engine(), [this](float dt) { game.Step(dt); }};
};

TEST_P(OverlaysFromTheMapTest, TheBarOpensEachOverlayWhichStopsTheHandAndItsCloseButtonClosesIt) {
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
        game.Run(1.5f);
        ASSERT_TRUE(menu.tutorial()->running());

        Tap(std::string("Canvas/MainMenu/SafeArea/MenuButtons/") + overlay.button);
        EXPECT_TRUE(overlay.shown());
        EXPECT_FALSE(menu.tutorial()->running());
        game.Run(6.0f);
        EXPECT_FALSE(menu.tutorial()->running()) << "it does not come back while the map stays";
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
                             return std::string(param.param);
                         });

}  // namespace
