// Opens the real window, draws a coloured quad, a rotated picture and a text for a few frames
// and saves the window's pixels, for a look by eye under a virtual display:
//   tandora_window_smoke OUT.png [ASSET_ROOT PICTURE]
// Without an asset root it draws a picture of its own. It prints how many frames it drew, so
// that an idle screen can be seen not to redraw.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/sdl/SdlAudioDevice.h"
#include "backends/sdl/SdlPlatform.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace {

constexpr const char* OwnPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">)"
    R"(<circle cx="16" cy="16" r="15" fill="#ffcc33"/>)"
    R"(<circle cx="11" cy="13" r="2.5" fill="#402010"/><circle cx="21" cy="13" r="2.5" fill="#402010"/>)"
    R"(<path d="M9 20q7 7 14 0" stroke="#402010" stroke-width="2" fill="none"/></svg>)";

// A white text over its element's rectangle, tinted by its colour.
class Label : public engine::Graphic {
public:
    engine::TextureHandle PrepareTexture(engine::Renderer& renderer, float pixelsPerUnit) override {
        return renderer.Text("Tandora", 40 * pixelsPerUnit, true).handle;
    }
};

engine::SceneObject& Element(engine::World& world, const char* name, engine::SceneObject& parent,
                             engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject& object = world.CreateObject(name, &parent);
    object.rect().setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object.rect().setAnchoredPosition(position);
    object.rect().setSizeDelta(size);
    return object;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s OUT.png [ASSET_ROOT PICTURE]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path screenshot = argv[1];
    std::filesystem::path assets;
    std::string picture = "smile";
    if (argc == 4) {
        assets = argv[2];
        picture = argv[3];
    } else {
        assets = std::filesystem::temp_directory_path() / "tandora-window-smoke";
        std::filesystem::create_directories(assets);
        std::ofstream(assets / "smile.svg") << OwnPicture;
    }

    sdl::SdlWindow::Options options;
    options.device = {2436, 1125, {132, 63, 2172, 1062}};
    options.assetRoot = assets;
    auto window = sdl::SdlWindow::Open(options);
    if (!window) {
        return 1;
    }
    sdl::SdlPlatform platform;
    sdl::SdlAudioDevice audio(assets);
    engine::Engine engine(platform, audio);
    platform.SetTargetFrameRate(60);

    engine::World& world = engine.world();
    world.CreateObject("camera").AddComponent<engine::Camera>().setBackgroundColor(
        {0.99f, 0.89f, 0.63f, 1});
    engine::SceneObject& canvas = world.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.setUiScaleMode(engine::CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler.setReferenceResolution({1386, 640});
    scaler.setMatchWidthOrHeight(1);
    Element(world, "quad", canvas, {-300, 0}, {200, 200})
        .AddComponent<engine::Graphic>()
        .setColor({0.2f, 0.5f, 0.9f, 1});
    engine::SceneObject& pictureObject = Element(world, "picture", canvas, {100, 0}, {300, 300});
    pictureObject.rect().setLocalEulerAngles({0, 0, 15});
    auto& image = pictureObject.AddComponent<engine::Image>();
    image.setSprite(engine::Sprite{picture});
    image.setPreserveAspect(true);
    engine::SceneObject& silhouette = Element(world, "silhouette", canvas, {420, 0}, {200, 200});
    auto& dark = silhouette.AddComponent<engine::Image>();
    dark.setSprite(engine::Sprite{picture});
    dark.setPreserveAspect(true);
    dark.setColor({0, 0, 0, 0.8f});
    Element(world, "label", canvas, {0, 230}, {300, 60})
        .AddComponent<Label>()
        .setColor({0.3f, 0.2f, 0.1f, 1});

    constexpr int Frames = 40;
    int drawn = 0;
    bool saved = false;
    window->Run(engine, [&](const sdl::SdlWindow::FrameInfo& frame) {
        drawn += frame.drew ? 1 : 0;
        // A still scene is drawn once and then the window sleeps: the first drawn frame is
        // the one to keep.
        if (frame.drew || frame.frame == Frames - 1) {
            saved = window->SaveScreenshot(engine.drawList(), screenshot);
            return false;
        }
        return true;
    });
    const glm::ivec2 size = window->drawableSize();
    std::printf("window %dx%d, safe area %.0f,%.0f %.0fx%.0f; drew %d of %d frames; %s\n", size.x,
                size.y, engine.screen().safeArea.x, engine.screen().safeArea.y,
                engine.screen().safeArea.width, engine.screen().safeArea.height, drawn, Frames,
                saved ? "screenshot saved" : "no screenshot");
    return saved ? 0 : 1;
}
