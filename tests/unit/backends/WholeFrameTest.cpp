// A whole frame on SDL's software renderer (the first one shown, a resize): its scenery, the
// leading shapes of the list, is painted in bands by several threads at once, and opaque
// shapes are filled without blending. Either way the pixels are exactly what SDL draws when
// one thread fills every shape blended, so the first frame looks as it always did.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "backends/sdl/SdlRenderer.h"
#include "support/DrawLists.h"
#include "support/TempDir.h"

using engine::Color32;
using engine::DrawList;

namespace {

// A disc as the scenery paints its shapes: an opaque fan, ringed by a feather whose outer edge
// is transparent; a feather as wide as the radius makes a soft blob of shaded triangles only.
void AddSoftDisc(DrawList& list, glm::vec2 center, float radius, float feather, Color32 color,
                 bool clipped = false, glm::ivec4 clip = {0, 0, 0, 0}) {
    constexpr int Steps = 40;
    const int first = static_cast<int>(list.indices.size());
    const int middle = static_cast<int>(list.vertices.size());
    list.vertices.push_back({center, color, {}});
    for (int i = 0; i < Steps; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / Steps;
        const glm::vec2 direction{std::cos(angle), std::sin(angle)};
        list.vertices.push_back({center + direction * (radius - feather), color, {}});
        list.vertices.push_back({center + direction * radius, {color.r, color.g, color.b, 0}, {}});
    }
    for (int i = 0; i < Steps; ++i) {
        const int inner = middle + 1 + 2 * i;
        const int next = middle + 1 + 2 * ((i + 1) % Steps);
        for (const int v :
             {middle, inner, next, inner, inner + 1, next + 1, next + 1, next, inner}) {
            list.indices.push_back(v);
        }
    }
    list.batches.push_back(
        {{}, first, static_cast<int>(list.indices.size()) - first, clipped, clip});
}

// A sky shaded from top to bottom over more than the surface, and a long thin ridge crossing it.
void AddSky(DrawList& list, glm::vec2 size) {
    const int first = static_cast<int>(list.indices.size());
    const int base = static_cast<int>(list.vertices.size());
    list.vertices.push_back({{-3, -3}, {250, 230, 160, 255}, {}});
    list.vertices.push_back({{size.x + 3, -3}, {240, 220, 150, 255}, {}});
    list.vertices.push_back({{size.x + 3, size.y + 3}, {180, 220, 140, 255}, {}});
    list.vertices.push_back({{-3, size.y + 3}, {170, 210, 130, 255}, {}});
    list.vertices.push_back({{0.5f, size.y * 0.61f}, {90, 150, 80, 255}, {}});
    list.vertices.push_back({{size.x - 0.25f, size.y * 0.37f}, {90, 150, 80, 255}, {}});
    list.vertices.push_back({{size.x * 0.5f, size.y * 0.52f}, {90, 150, 80, 120}, {}});
    for (const int i : {0, 1, 2, 2, 3, 0, 4, 5, 6}) {
        list.indices.push_back(base + i);
    }
    list.batches.push_back({{}, first, 9, false, {0, 0, 0, 0}});
}

// A scene like the map's: sky, hills and soft shadows, a clipped shape, then a picture and a
// shape over it, which come after the scenery.
DrawList Scene(glm::ivec2 size, engine::TextureHandle picture) {
    const glm::vec2 s(size);
    DrawList list;
    list.clearColor = {0.9f, 0.85f, 0.6f, 1};
    AddSky(list, s);
    AddSoftDisc(list, s * glm::vec2(0.3f, 0.8f), s.x * 0.45f, 1.5f, {120, 190, 100, 255});
    AddSoftDisc(list, s * glm::vec2(0.7f, 0.5f), s.y * 0.3f, s.y * 0.3f, {40, 30, 20, 90});
    AddSoftDisc(list, s * glm::vec2(0.55f, 0.45f), s.y * 0.2f, 2.0f, {200, 90, 60, 255}, true,
                {size.x / 3, size.y / 4, size.x / 2, size.y / 3});
    test::AddQuad(list, 0.25f, s.y * 0.5f - 0.5f, s.x, s.y * 0.5f + 0.75f, {},
                  {255, 255, 255, 255});
    if (picture) {
        test::AddQuad(list, s.x * 0.2f, s.y * 0.2f, s.x * 0.6f, s.y * 0.7f, picture,
                      {255, 255, 255, 255});
        AddSoftDisc(list, s * 0.5f, s.y * 0.15f, 1.5f, {30, 60, 200, 255});
    }
    return list;
}

// A software renderer on a surface of its own, painting whole frames in `strips` bands.
struct Target {
    Target(glm::ivec2 size, int strips) {
        surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer = std::make_unique<sdl::SdlRenderer>(
            sdl::RendererPtr(SDL_CreateSoftwareRenderer(surface.get())), assets.path());
        renderer->setStrips(strips, surface.get());
        std::filesystem::create_directories(assets.path() / "pictures");
        std::ofstream(assets.path() / "pictures/ball.svg") << test::BallSvg;
        ball = renderer->Picture(engine::Sprite{"pictures/ball"}, size / 2).handle;
    }
    std::vector<Uint32> Pixels() const {
        std::vector<Uint32> pixels;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
            pixels.insert(pixels.end(), row, row + surface->w);
        }
        return pixels;
    }
    test::TempDir assets;
    sdl::SurfacePtr surface;
    std::unique_ptr<sdl::SdlRenderer> renderer;
    engine::TextureHandle ball;
};

int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count +
           static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

const glm::ivec2 Shapes[] = {{320, 200}, {200, 320}, {257, 131}, {64, 480}, {480, 64}};

TEST(WholeFrameTest, AFramePaintedInStripsIsExactlyTheFrameOneThreadDraws) {
    for (const glm::ivec2 size : Shapes) {
        Target alone(size, 1);
        alone.renderer->Draw(Scene(size, alone.ball));
        const std::vector<Uint32> expected = alone.Pixels();
        for (const int strips : {2, 3, 4, 7}) {
            SCOPED_TRACE(testing::Message()
                         << size.x << "x" << size.y << ", " << strips << " strips");
            Target banded(size, strips);
            banded.renderer->Draw(Scene(size, banded.ball));
            EXPECT_EQ(Differing(banded.Pixels(), expected), 0);
            // A second whole frame over the first paints it again, not over it.
            banded.renderer->Draw(Scene(size, banded.ball));
            EXPECT_EQ(Differing(banded.Pixels(), expected), 0);
        }
    }
}

TEST(WholeFrameTest, ShapesAreFilledExactlyAsSdlFillsThemBlended) {
    for (const glm::ivec2 size : Shapes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const DrawList list = Scene(size, {});
        Target drawn(size, 1);
        drawn.renderer->Draw(list);

        // SDL alone: every shape blended, in one call per batch.
        sdl::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
        sdl::RendererPtr sdl(SDL_CreateSoftwareRenderer(surface.get()));
        std::vector<SDL_Vertex> vertices;
        for (const engine::DrawVertex& v : list.vertices) {
            vertices.push_back({{v.position.x, v.position.y},
                                {v.color.r, v.color.g, v.color.b, v.color.a},
                                {v.uv.x, v.uv.y}});
        }
        const Color32 clear = engine::ToColor32(list.clearColor);
        SDL_SetRenderDrawColor(sdl.get(), clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(sdl.get());
        SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
        for (const engine::DrawBatch& batch : list.batches) {
            const SDL_Rect clip{batch.clip.x, batch.clip.y, batch.clip.z, batch.clip.w};
            SDL_RenderSetClipRect(sdl.get(), batch.clipped ? &clip : nullptr);
            SDL_RenderGeometry(sdl.get(), nullptr, vertices.data(),
                               static_cast<int>(vertices.size()),
                               list.indices.data() + batch.firstIndex, batch.indexCount);
        }
        SDL_RenderFlush(sdl.get());
        std::vector<Uint32> expected;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
            expected.insert(expected.end(), row, row + surface->w);
        }
        EXPECT_EQ(Differing(drawn.Pixels(), expected), 0);
    }
}

}  // namespace
