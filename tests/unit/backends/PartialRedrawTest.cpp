// Where the target keeps its pixels (the window's surface under the software renderer), a frame
// is redrawn only where it differs from the last one, and looks exactly as if drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "backends/sdl/SdlRenderer.h"
#include "engine/ui/ChangedRegion.h"
#include "support/DrawLists.h"
#include "support/TempDir.h"

using engine::Color32;
using engine::DrawList;

namespace {

constexpr glm::ivec2 Size{200, 100};

// Two boxes, the red one at `x`, the tall green one at `greenX`.
DrawList Boxes(float x, Color32 red = {230, 40, 40, 255}, float greenX = 150) {
    DrawList list;
    list.clearColor = {0.2f, 0.4f, 0.6f, 1};
    test::AddQuad(list, greenX, 10, greenX + 40, 90, {}, {40, 200, 60, 255});
    test::AddQuad(list, x, 20.5f, x + 30.5f, 60, {}, red);
    return list;
}

class PartialRedrawTest : public ::testing::Test {
protected:
    struct Target {
        Target() {
            surface.reset(
                SDL_CreateRGBSurfaceWithFormat(0, Size.x, Size.y, 32, SDL_PIXELFORMAT_ARGB8888));
            renderer = std::make_unique<sdl::SdlRenderer>(
                sdl::RendererPtr(SDL_CreateSoftwareRenderer(surface.get())), assets.path());
        }
        test::TempDir assets;
        sdl::SurfacePtr surface;
        std::unique_ptr<sdl::SdlRenderer> renderer;
    };
};

TEST_F(PartialRedrawTest, TheChangedRegionCoversTheOldAndNewPlaceOfWhatMoved) {
    const std::optional<glm::ivec4> moved = engine::ChangedRegion(Boxes(10), Boxes(40), Size);
    ASSERT_TRUE(moved);
    // From the old left edge to the new right edge, a filtering margin around.
    EXPECT_EQ(*moved, (glm::ivec4{8, 18, 73 - 8, 62 - 18}));
    const std::optional<glm::ivec4> tinted =
        engine::ChangedRegion(Boxes(10), Boxes(10, {0, 0, 0, 200}), Size);
    ASSERT_TRUE(tinted);
    EXPECT_EQ(*tinted, (glm::ivec4{8, 18, 43 - 8, 62 - 18}));

    struct Case {
        const char* what;
        DrawList after;
    };
    DrawList background = Boxes(10);
    background.clearColor = {1, 1, 1, 1};
    DrawList more = Boxes(10);
    test::AddQuad(more, 0, 0, 5, 5, {}, {255, 255, 255, 255});
    const Case whole[] = {
        {"another background", background},
        {"another layout", more},
        {"most of the window", Boxes(10, {230, 40, 40, 255}, 0)},
    };
    for (const Case& c : whole) {
        EXPECT_FALSE(engine::ChangedRegion(Boxes(10), c.after, Size)) << c.what;
    }
    // A picture flung far off the window changes only up to the window's edge.
    const std::optional<glm::ivec4> flung = engine::ChangedRegion(Boxes(10), Boxes(-3e29f), Size);
    ASSERT_TRUE(flung);
    EXPECT_EQ(*flung, (glm::ivec4{0, 18, 43, 62 - 18}));
}

TEST_F(PartialRedrawTest, AFrameRedrawnInItsChangedRegionLooksAsIfDrawnWhole) {
    Target partial;
    partial.renderer->setKeepsPixels(true);
    Target whole;
    DrawList last = Boxes(10);
    partial.renderer->Draw(last);
    for (const float x : {14.25f, 30.0f, 31.5f, 12.0f}) {
        SCOPED_TRACE(x);
        const DrawList next = Boxes(x);
        const std::optional<glm::ivec4> region = engine::ChangedRegion(last, next, Size);
        ASSERT_TRUE(region);
        partial.renderer->DrawRegion(next, *region);
        EXPECT_EQ(partial.renderer->drawnRegion(), region);
        whole.renderer->Draw(next);
        EXPECT_EQ(partial.renderer->ReadPixels(), whole.renderer->ReadPixels());
        last = next;
    }
}

TEST_F(PartialRedrawTest, ATargetThatKeepsNoPixelsIsDrawnWhole) {
    Target target;
    target.renderer->Draw(Boxes(10));
    target.renderer->DrawRegion(Boxes(20), {0, 0, 1, 1});
    EXPECT_FALSE(target.renderer->drawnRegion());
    Target whole;
    whole.renderer->Draw(Boxes(20));
    EXPECT_EQ(target.renderer->ReadPixels(), whole.renderer->ReadPixels());
}

}  // namespace
