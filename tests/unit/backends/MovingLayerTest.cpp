// On SDL's software renderer a lifted picture carried about (its light, its tinted soft
// shadow, the soft spot at its feet, the picture) is composed once into one picture and
// blended from it while it moves by whole pixels: the window shows what drawing its layers one
// by one shows, to within the rounding of the blending, on every window shape, and a whole
// redraw shows exactly what the partly redrawn frames show: carried about the middle, over the
// window's edges, right after the window rested, and while it grows as it is lifted, for a
// see-through picture and an opaque one (whose covered middle is not filled from the still
// scene first).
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
// An opaque tile in stripes: a pixel left as the last frame showed it shows in another colour.
constexpr const char* TileSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
                                R"(<rect x="1" y="1" width="14" height="14" fill="#3070d0"/>)"
                                R"(<rect x="1" y="4" width="14" height="2" fill="#f0e040"/>)"
                                R"(<rect x="1" y="9" width="14" height="3" fill="#d03030"/>)"
                                R"(<rect x="6" y="1" width="2" height="14" fill="#20a040"/></svg>)";

struct Screen {
    Screen(glm::ivec2 size, bool composes, const char* picture) {
        surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888));
        renderer = std::make_unique<sdl::SdlRenderer>(
            sdl::RendererPtr(SDL_CreateSoftwareRenderer(surface.get())), assets.path());
        if (composes) {
            renderer->setSurface(surface.get());
        }
        renderer->setKeepsPixels(true);
        std::filesystem::create_directories(assets.path() / "pictures");
        std::ofstream(assets.path() / "pictures/ball.svg") << picture;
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
// feet, grown to `grown` of its size about its middle, then a button in the corner that stays
// where it is.
DrawList Frame(const Screen& screen, glm::ivec2 size, glm::vec2 at, float grown = 1) {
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
    at -= glm::vec2(side * (grown - 1) / 2);
    const float rest = side;
    const float lifted = side * grown;
    const float glow = lifted * 0.3f;
    test::AddQuad(list, at.x - glow, at.y - glow, at.x + lifted + glow, at.y + lifted + glow,
                  screen.ball, {255, 250, 220, 150});
    test::AddQuad(list, at.x - 3.25f, at.y + 4.5f, at.x + lifted + 6.5f, at.y + lifted + 9.75f,
                  screen.shadow, {41, 23, 31, 102});
    test::AddSoftSpot(list, at.x + lifted / 2, at.y + lifted, lifted / 2, {50, 30, 12, 140});
    test::AddQuad(list, at.x, at.y, at.x + lifted, at.y + lifted, screen.ball,
                  {255, 255, 255, 255});
    test::AddQuad(list, 2, 2, 2 + rest / 3, 2 + rest / 3, {}, {60, 90, 200, 255});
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

enum class Carried {
    ABOUT_THE_MIDDLE,
    OVER_THE_EDGES,  // about the top-left corner, partly outside, then the bottom-right one
    AFTER_A_REST,    // the window rests a third of the way
    GROWING,         // lifted: it grows for its first frames
};

struct Case {
    const char* name;
    const char* picture;
    Carried carried;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Where the lifted picture's top-left corner is in each frame: whole pixels along a loop, as a
// finger moves it; once by a fraction (a flight), where the layers are drawn themselves.
std::vector<glm::vec2> Path(Carried carried, glm::ivec2 size) {
    const glm::vec2 window(size);
    const float side = std::floor(std::min(window.x, window.y) / 3);
    std::vector<glm::vec2> path;
    for (int f = 0; f < 24; ++f) {
        glm::vec2 middle = window * glm::vec2(0.3f, 0.2f);
        if (carried == Carried::OVER_THE_EDGES) {
            middle = f < 12 ? glm::vec2(-side / 3) : window - side * 2 / 3;
        }
        const float t = static_cast<float>(f) * 0.4f;
        path.push_back(glm::round(middle + glm::vec2(17 * std::cos(t), 11 * std::sin(t))));
    }
    path.insert(path.begin() + 14, path[13] + glm::vec2(0.5f, 0.25f));
    return path;
}

class MovingLayerTest : public ::testing::TestWithParam<Case> {};

TEST_P(MovingLayerTest, ALiftedPictureComposedOnceLooksAsItsLayersDrawnOneByOne) {
    const Case& c = GetParam();
    const glm::ivec2 shapes[] = {{320, 200}, {200, 320}, {160, 160}, {480, 120}, {120, 400}};
    for (const glm::ivec2 size : shapes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen composed(size, true, c.picture);
        Screen layered(size, false, c.picture);
        Screen whole(size, true, c.picture);
        const std::vector<glm::vec2> path = Path(c.carried, size);
        const auto grown = [&](std::size_t f) {
            return c.carried == Carried::GROWING && f < 6 ? 0.8f + 0.04f * static_cast<float>(f)
                                                          : 1.0f;
        };
        DrawList last = Frame(composed, size, path[0], grown(0));
        composed.renderer->Draw(last);
        layered.renderer->Draw(Frame(layered, size, path[0], grown(0)));
        whole.renderer->Draw(Frame(whole, size, path[0], grown(0)));
        for (std::size_t f = 1; f < path.size(); ++f) {
            SCOPED_TRACE(f);
            if (c.carried == Carried::AFTER_A_REST && f == path.size() / 3) {
                // The level's screen holds its pictures, which the rest keeps.
                const engine::Sprite ball{"pictures/ball"};
                const engine::Sprite shadow = ball.Shadow();
                const engine::Sprite* held[] = {&ball, &shadow};
                for (Screen* screen : {&composed, &layered, &whole}) {
                    screen->renderer->HoldPictures(held, false);
                    screen->renderer->Rest();
                }
            }
            const DrawList next = Frame(composed, size, path[f], grown(f));
            const engine::Region region =
                engine::ChangedRegion(last, next, size)
                    .value_or(engine::Region(glm::ivec4{0, 0, size.x, size.y}));
            const std::size_t unchanged = engine::UnchangedBatches(last, next);
            composed.renderer->DrawRegion(next, region, unchanged);
            layered.renderer->DrawRegion(Frame(layered, size, path[f], grown(f)), region,
                                         unchanged);
            whole.renderer->Draw(Frame(whole, size, path[f], grown(f)));
            const std::vector<Color32> shown = Pixels(composed);
            const Difference rounding = Compare(shown, Pixels(layered));
            // SDL rounds each of the four layers down as it blends them one by one, the
            // composed picture once: up to 8 levels apart where the picture is see-through.
            // A copy the window's edge cuts SDL samples a little shifted, so drawn one by one
            // the layers are no measure there; the whole redraw below still is.
            if (c.carried != Carried::OVER_THE_EDGES) {
                EXPECT_LE(rounding.most, 8) << rounding.pixels << " pixels differ";
            }
            EXPECT_EQ(Compare(shown, Pixels(whole)).pixels, 0u)
                << "a whole redraw differs from the partly redrawn frame";
            last = next;
        }
        EXPECT_GT(composed.renderer->layerBlends(), 8u) << "the lifted picture was composed";
        // The glow, the shadow, the spot and the picture itself: made anew at its exact size
        // a few frames in, the picture stays put for one frame and joins the layer again.
        EXPECT_EQ(composed.renderer->layerBatches(), 4u);
        EXPECT_EQ(layered.renderer->layerBlends(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lifts, MovingLayerTest,
    ::testing::Values(Case{"seeThroughAboutTheMiddle", test::BallSvg, Carried::ABOUT_THE_MIDDLE},
                      Case{"opaqueAboutTheMiddle", TileSvg, Carried::ABOUT_THE_MIDDLE},
                      Case{"opaqueOverTheEdges", TileSvg, Carried::OVER_THE_EDGES},
                      Case{"seeThroughOverTheEdges", test::BallSvg, Carried::OVER_THE_EDGES},
                      Case{"opaqueAfterARest", TileSvg, Carried::AFTER_A_REST},
                      Case{"opaqueGrowing", TileSvg, Carried::GROWING}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
