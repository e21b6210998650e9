// What a child sees of the collection and the settings over the map, on every device shape
// and in a portrait window, rasterised by the headless renderer and written to screenshots/ in
// the build folder: the collection fresh (every picture a dark silhouette on its card), with
// some pictures gained (those in colour) and with all gained, scrolled with the wheel from the
// top to the middle and the bottom (each frame drawn, so that only the cells near the view hold
// pictures), and the settings' two volume rows
// with their pictures and buttons, and the parental gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/LaunchOptions.h"
#include "backends/headless/HeadlessRenderer.h"
#include "collection/CollectionController.h"
#include "engine/store/KeyValueStore.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPointer.h"
#include "support/TempDir.h"

namespace {

std::filesystem::path ScreenshotDirectory() {
    const std::filesystem::path directory = test::AssetDirectory().parent_path() / "screenshots";
    std::filesystem::create_directories(directory);
    return directory;
}

engine::Screen ScreenFor(const std::string& shape) {
    if (shape == "portrait") {
        return {720, 1280, {0, 0, 720, 1280}};
    }
    return *LaunchOptions::DeviceScreen(shape);
}

// Stores `state` for every `every`-th picture before the game starts.
void StorePictures(const std::filesystem::path& data, int state, int every) {
    engine::KeyValueStore store(data);
    const auto& pictures = test::ShippedContent().pictures;
    for (std::size_t i = 0; i < pictures.size(); i += every) {
        store.SetInt(pictures[i], state);
    }
    ASSERT_TRUE(store.Flush());
}

class OverlayScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    void Open(const std::filesystem::path& folder) {
        const engine::Screen screen = ScreenFor(GetParam());
        renderer = std::make_unique<headless::HeadlessRenderer>(
            glm::ivec2{screen.width, screen.height}, test::AssetDirectory() / "pictures");
        game = std::make_unique<test::HeadlessGame>(folder, test::ShippedContent());
        game->game().engine().setScreen(screen);
        game->StartMainScene();
    }
    void Shoot(const std::string& name) {
        game->game().engine().Render(*renderer, true);
        const std::filesystem::path file =
            ScreenshotDirectory() / (name + "-" + GetParam() + ".png");
        ASSERT_TRUE(renderer->Screenshot(file)) << file;
    }

    test::TempDir data;
    std::unique_ptr<headless::HeadlessRenderer> renderer;
    std::unique_ptr<test::HeadlessGame> game;
};

TEST_P(OverlayScreenshotTest, TheCollectionFreshSomeGainedAndAllGained) {
    Open(data.path());
    game->navigator().ShowCollection();
    game->Run(1.0f);
    Shoot("collection-fresh");
    game->navigator().HideCollection();
    game.reset();

    StorePictures(data.path(), 2, 3);
    StorePictures(data.path(), 1, 5);
    Open(data.path());
    game->navigator().ShowCollection();
    game->Run(0.85f);
    Shoot("collection-revealing");
    game->Run(1.4f);
    Shoot("collection-some");
    game->navigator().HideCollection();
    game.reset();

    StorePictures(data.path(), 2, 1);
    Open(data.path());
    game->navigator().ShowCollection();
    game->Run(1.0f);
    Shoot("collection-all");
}

TEST_P(OverlayScreenshotTest, TheCollectionAtTheTopMidScrollAndAtTheBottom) {
    StorePictures(data.path(), 2, 1);
    Open(data.path());
    game->navigator().ShowCollection();
    game->Run(1.0f);
    Shoot("collection-top");
    auto* scroll = game->Get<CollectionController>().scrollView();
    test::ScriptedPointer mouse(game->game().engine(), [this](float dt) {
        game->Step(dt);
        game->game().engine().Render(*renderer);
    });
    const char* viewport = "Canvas/Collection/Area/Sheet/Viewport";
    for (int step = 0; step < 400 && scroll->normalizedPosition().y > 0.5f; ++step) {
        mouse.Wheel(viewport, -0.5f);
    }
    Shoot("collection-middle");
    for (int step = 0; step < 400 && scroll->normalizedPosition().y > 1e-4f; ++step) {
        mouse.Wheel(viewport, -0.5f);
    }
    Shoot("collection-bottom");
}

TEST_P(OverlayScreenshotTest, TheSettingsAndTheParentalGate) {
    Open(data.path());
    game->navigator().ShowSettings();
    game->Run(0.3f);
    Shoot("settings");
    test::ScriptedPointer mouse(game->game().engine(), [this](float dt) { game->Step(dt); });
    mouse.Click("Canvas/Settings/Area/Panel/Music/Mute");
    mouse.Click("Canvas/Settings/Area/Panel/Mail");
    game->Run(0.3f);
    Shoot("settings-gate");
}

INSTANTIATE_TEST_SUITE_P(Shapes, OverlayScreenshotTest,
                         ::testing::Values("phone", "tablet", "wide", "portrait"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

}  // namespace
