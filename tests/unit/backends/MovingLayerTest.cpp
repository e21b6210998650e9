// On SDL's software renderer a lifted picture carried about (its light, its tinted soft
// shadow, the soft spot at its feet, the picture) is composed once into one picture and
// blended from it while it moves by whole pixels: the window shows what drawing its layers one
// by one shows, to within the rounding of the blending, on every window shape, and a whole
// redraw shows exactly what the partly redrawn frames show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "backends/sdl/SdlRenderer.h"
#include "engine/ui/ChangedRegion.h"
#include "support/DrawLists.h"
#include "support/TempDir.h"

using engine::Color32;
using engine::DrawList;
using engine::TextureHandle;

namespace {

// A renderer over a surface of its own, as a window's software renderer draws; `composes`
// tells it where its pixels are, so that it can blend a composed layer onto them (without it,
// it draws every layer itself).
struct Screen {
    Screen(glm::ivec2 size, bool composes) {
        surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888));
        renderer = std::make_unique<sdl::SdlRenderer>(
            sdl::RendererPtr(SDL_CreateSoftwareRenderer(surface.get())), assets.path());
        if (composes) {
            renderer->setSurface(surface.get());
        }
        renderer->setKeepsPixels(true);
        std::filesystem::create_directories(assets.path() / "pictures");
        std::ofstream(assets.path() / "pictures/ball.svg") << test::BallSvg;
        const int side = std::min(size.x, size.y) / 3;
        ball = renderer->Picture(engine::Sprite{"pictures/ball"}, {side, side}).handle;
        shadow = renderer->Picture(engine::Sprite{"pictures/ball"}.Shadow(), {side, side}).handle;
    }
    test::TempDir assets;
    sdl::SurfacePtr surface;
    std::unique_ptr<sdl::SdlRenderer> renderer;
    TextureHandle ball;
    TextureHandle shadow;
};

// A level's frame on a window of `size`: a shaded sky, a picture resting in the tray, and a
// picture lifted at `at` (its top-left corner) with its light, its shadow and the spot at its
// feet, then a button in the corner that stays where it is.
DrawList Frame(const Screen& screen, glm::ivec2 size, glm::vec2 at) {
    DrawList list;
    list.clearColor = {0.9f, 0.85f, 0.6f, 1};
    const glm::vec2 window(size);
    const int sky = static_cast<int>(list.vertices.size());
    list.vertices.push_back({{0, 0}, {250, 230, 160, 255}, {}});
    list.vertices.push_back({{window.x, 0}, {240, 220, 150, 255}, {}});
    list.vertices.push_back({{window.x, window.y}, {180, 220, 140, 255}, {}});
    list.vertices.push_back({{0, window.y}, {170, 210, 130, 255}, {}});
    list.vertices.push_back({{window.x * 0.5f, window.y * 0.55f}, {120, 190, 100, 200}, {}});
    for (const int i : {0, 1, 2, 2, 3, 0, 3, 2, 4}) {
        list.indices.push_back(sky + i);
    }
    list.batches.push_back({{}, 0, 9, false, {0, 0, 0, 0}});
    const float side = std::floor(std::min(window.x, window.y) / 3);
    test::AddQuad(list, window.x * 0.1f, window.y * 0.6f, window.x * 0.1f + side,
                  window.y * 0.6f + side, screen.ball, {255, 255, 255, 255});
    const float glow = side * 0.3f;
    test::AddQuad(list, at.x - glow, at.y - glow, at.x + side + glow, at.y + side + glow,
                  screen.ball, {255, 250, 220, 150});
    test::AddQuad(list, at.x - 3.25f, at.y + 4.5f, at.x + side + 6.5f, at.y + side + 9.75f,
                  screen.shadow, {41, 23, 31, 102});
    test::AddSoftSpot(list, at.x + side / 2, at.y + side, side / 2, {50, 30, 12, 140});
    test::AddQuad(list, at.x, at.y, at.x + side, at.y + side, screen.ball, {255, 255, 255, 255});
    test::AddQuad(list, 2, 2, 2 + side / 3, 2 + side / 3, {}, {60, 90, 200, 255});
    return list;
}

std::vector<Color32> Pixels(const Screen& screen) {
    return screen.renderer->ReadPixels();
}

struct Difference {
    int most = 0;            // the biggest difference of a channel
    std::size_t pixels = 0;  // pixels that differ at all
};

Difference Compare(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    Difference found;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int most = std::max(
            {std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        found.most = std::max(found.most, most);
        found.pixels += most > 0 ? 1 : 0;
    }
    return found;
}

TEST(MovingLayerTest, ALiftedPictureComposedOnceLooksAsItsLayersDrawnOneByOne) {
    const glm::ivec2 shapes[] = {{320, 200}, {200, 320}, {160, 160}, {480, 120}, {120, 400}};
    for (const glm::ivec2 size : shapes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen composed(size, true);
        Screen layered(size, false);
        Screen whole(size, true);
        // Carried in whole pixels along a loop, as a finger moves it; once by a fraction (a
        // flight), where the layers are drawn themselves.
        std::vector<glm::vec2> path;
        for (int f = 0; f < 24; ++f) {
            const float t = static_cast<float>(f) * 0.4f;
            path.emplace_back(std::round(static_cast<float>(size.x) * 0.3f + 17 * std::cos(t)),
                              std::round(static_cast<float>(size.y) * 0.2f + 11 * std::sin(t)));
        }
        path.insert(path.begin() + 14, path[13] + glm::vec2(0.5f, 0.25f));
        DrawList last = Frame(composed, size, path[0]);
        composed.renderer->Draw(last);
        layered.renderer->Draw(Frame(layered, size, path[0]));
        whole.renderer->Draw(Frame(whole, size, path[0]));
        for (std::size_t f = 1; f < path.size(); ++f) {
            SCOPED_TRACE(f);
            const DrawList next = Frame(composed, size, path[f]);
            const engine::Region region =
                engine::ChangedRegion(last, next, size)
                    .value_or(engine::Region(glm::ivec4{0, 0, size.x, size.y}));
            const std::size_t unchanged = engine::UnchangedBatches(last, next);
            composed.renderer->DrawRegion(next, region, unchanged);
            layered.renderer->DrawRegion(Frame(layered, size, path[f]), region, unchanged);
            whole.renderer->Draw(Frame(whole, size, path[f]));
            const std::vector<Color32> shown = Pixels(composed);
            const Difference rounding = Compare(shown, Pixels(layered));
            // SDL rounds each of the four layers down as it blends them one by one, the
            // composed picture once: up to 8 levels apart where the picture is see-through.
            EXPECT_LE(rounding.most, 8) << rounding.pixels << " pixels differ";
            EXPECT_EQ(Compare(shown, Pixels(whole)).pixels, 0u)
                << "a whole redraw differs from the partly redrawn frame";
            last = next;
        }
        EXPECT_GT(composed.renderer->layerBlends(), 15u) << "the lifted picture was composed";
        // The glow, the shadow, the spot and the picture itself: made anew at its exact size
        // a few frames in, the picture stays put for one frame and joins the layer again.
        EXPECT_EQ(composed.renderer->layerBatches(), 4u);
        EXPECT_EQ(layered.renderer->layerBlends(), 0u);
    }
}

}  // namespace
