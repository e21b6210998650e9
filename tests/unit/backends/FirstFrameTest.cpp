// The first frame shown has every one of its pictures: they are all asked for ahead of it and
// rasterised side by side on the renderer's workers (the main thread helping), then the frame
// is built with them. The window's renderer, which never waits for a prepared picture later,
// waits for these.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/SdlRenderer.h"
#include "engine/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

std::string Square(const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)") +
           R"(<rect width="16" height="16" fill=")" + colour + R"("/></svg>)";
}

struct Picture {
    const char* name;
    const char* colour;
    engine::Color32 pixel;
};

const Picture Pictures[] = {
    {"red", "#ff0000", {255, 0, 0, 255}},       {"green", "#00ff00", {0, 255, 0, 255}},
    {"blue", "#0000ff", {0, 0, 255, 255}},      {"yellow", "#ffff00", {255, 255, 0, 255}},
    {"magenta", "#ff00ff", {255, 0, 255, 255}}, {"cyan", "#00ffff", {0, 255, 255, 255}},
};

class FirstFrameTest : public ::testing::Test {
protected:
    FirstFrameTest() {
        std::filesystem::create_directories(assets.path() / "pictures");
        for (const Picture& picture : Pictures) {
            std::ofstream(assets.path() / "pictures" / (std::string(picture.name) + ".svg"))
                << Square(picture.colour);
        }
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 240, 40, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer = std::make_unique<sdl::SdlRenderer>(
            sdl::RendererPtr(SDL_CreateSoftwareRenderer(surface.get())), assets.path());

        game.engine().setScreen({240, 40, {0, 0, 240, 40}});
        game.world().CreateObject("camera").AddComponent<engine::Camera>().setBackgroundColor(
            {1, 1, 1, 1});
        canvas = &game.world().CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>().Apply({240, 40}, 1.0f);
        for (std::size_t i = 0; i < std::size(Pictures); ++i) {
            AddImage(Pictures[i].name, 40.0f * static_cast<float>(i));
        }
        game.Step();
    }

    engine::SceneObject& AddImage(const std::string& name, float x) {
        engine::SceneObject& object = game.world().CreateObject(name, canvas);
        object.rect().setAnchors({0, 0}, {0, 0});
        object.rect().setPivot({0, 0});
        object.rect().setSizeDelta({40, 40});
        object.rect().setAnchoredPosition({x, 0});
        object.AddComponent<engine::Image>().setSprite(engine::Sprite{"pictures/" + name});
        return object;
    }

    engine::Color32 Pixel(int x, int y) const {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
        engine::Color32 c;
        SDL_GetRGBA(row[x], surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    test::TempDir assets;
    sdl::SurfacePtr surface;
    std::unique_ptr<sdl::SdlRenderer> renderer;
    test::TestEngine game;
    engine::SceneObject* canvas = nullptr;
};

TEST_F(FirstFrameTest, TheFirstFrameShownDrawsEveryPictureInIt) {
    ASSERT_TRUE(game.engine().Render(*renderer));
    renderer->Present();
    EXPECT_EQ(renderer->preparingCount(), 0);
    for (std::size_t i = 0; i < std::size(Pictures); ++i) {
        SCOPED_TRACE(Pictures[i].name);
        EXPECT_EQ(Pixel(40 * static_cast<int>(i) + 20, 20), Pictures[i].pixel);
    }
    // Each once, at the size the frame draws it: none was made again while the frame was built.
    EXPECT_EQ(renderer->rasterisationCount(), static_cast<int>(std::size(Pictures)));
}

// Hands the engine's requests to the renderer and notes what each one was given.
class RequestRecorder final : public engine::Renderer {
public:
    explicit RequestRecorder(sdl::SdlRenderer& renderer) : m_renderer(renderer) {}
    glm::ivec2 outputSize() const override { return m_renderer.outputSize(); }
    engine::TextureInfo Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) override {
        const engine::TextureInfo info = m_renderer.Picture(sprite, pixelSize);
        given.push_back({sprite.name, pixelSize, info.size});
        return info;
    }
    void Prepare(const engine::Sprite& sprite, glm::ivec2 pixelSize) override {
        m_renderer.Prepare(sprite, pixelSize);
    }
    engine::TextureInfo Text(std::string_view text, float pixelSize, bool bold) override {
        return m_renderer.Text(text, pixelSize, bold);
    }
    void Draw(const engine::DrawList& list) override { m_renderer.Draw(list); }

    struct Given {
        std::string name;
        glm::ivec2 asked;
        glm::ivec2 size;
    };
    std::vector<Given> given;

private:
    sdl::SdlRenderer& m_renderer;
};

TEST_F(FirstFrameTest, EachPictureIsGivenWhatItWouldBeIfLoadedAsTheFrameAsksForIt) {
    // The same picture small, then big, then small again, and one that keeps its shape.
    std::ofstream(assets.path() / "pictures/wide.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32">)"
        << R"(<rect width="64" height="32" fill="#ff8000"/></svg>)";
    AddImage("green", 0).rect().setSizeDelta({130, 130});
    AddImage("green", 100);
    AddImage("wide", 150).GetComponent<engine::Image>()->setPreserveAspect(true);
    game.Step();
    RequestRecorder recorder(*renderer);
    ASSERT_TRUE(game.engine().Render(recorder));
    ASSERT_FALSE(recorder.given.empty());

    sdl::SurfacePtr other(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl::SdlRenderer loaded(sdl::RendererPtr(SDL_CreateSoftwareRenderer(other.get())),
                            assets.path());
    for (const RequestRecorder::Given& request : recorder.given) {
        SCOPED_TRACE(testing::Message()
                     << request.name << " at " << request.asked.x << "x" << request.asked.y);
        EXPECT_EQ(loaded.Picture(engine::Sprite{request.name}, request.asked).size, request.size);
    }
}

TEST_F(FirstFrameTest, APictureAfterTheFirstFrameIsDrawnTheFrameItAppears) {
    ASSERT_TRUE(game.engine().Render(*renderer));
    // A later screen's picture is not waited for through the workers: it is made as it is drawn.
    AddImage("red", 200);
    game.Step();
    ASSERT_TRUE(game.engine().Render(*renderer));
    renderer->Present();
    EXPECT_EQ(Pixel(220, 20), Pictures[0].pixel);
    EXPECT_EQ(renderer->preparingCount(), 0);
}

}  // namespace
