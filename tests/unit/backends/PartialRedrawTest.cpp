// Where the target keeps its pixels (the window's surface under the software renderer, or a kept
// target texture as on GL), a frame is redrawn only where it differs from the last one, with
// the batches under the change copied from a kept backdrop once they have stayed still, and
// looks exactly as if drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "backends/sdl/SdlRenderer.h"
#include "engine/ui/ChangedRegion.h"
#include "support/DrawLists.h"
#include "support/TempDir.h"

using engine::Color32;
using engine::DrawList;
using engine::TextureHandle;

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

// A soft round picture: scaled and blended when drawn, so its edges show any sampling that
// differs between a clipped and a whole drawing.
// A scene like a level's: a sky of shaded triangles, a hill, a picture resting in the tray
// (with a change of tint, `restingTint`), and a picture dragged on top at `x` with its shadow
// (a dark box, or the picture's soft shadow tinted dark and a soft spot of shaded triangles
// at its feet when there is `shadow`).
DrawList Level(TextureHandle ball, float x, Color32 restingTint = {255, 255, 255, 255},
               TextureHandle shadow = {}) {
    DrawList list;
    list.clearColor = {0.9f, 0.85f, 0.6f, 1};
    const int sky = static_cast<int>(list.vertices.size());
    list.vertices.push_back({{0, 0}, {250, 230, 160, 255}, {}});
    list.vertices.push_back({{200, 0}, {240, 220, 150, 255}, {}});
    list.vertices.push_back({{200, 100}, {180, 220, 140, 255}, {}});
    list.vertices.push_back({{0, 100}, {170, 210, 130, 255}, {}});
    list.vertices.push_back({{100, 55.5f}, {120, 190, 100, 200}, {}});
    for (const int i : {0, 1, 2, 2, 3, 0, 3, 2, 4}) {
        list.indices.push_back(sky + i);
    }
    list.batches.push_back({{}, 0, 9, false, {0, 0, 0, 0}});
    test::AddQuad(list, 20.25f, 60.5f, 65.5f, 95.75f, ball, restingTint);
    if (shadow) {
        test::AddQuad(list, x - 4, 34.5f, x + 53.5f, 92, shadow, {41, 23, 31, 102});
        test::AddSoftSpot(list, x + 22.75f, 77.5f, 24, {50, 30, 12, 140});
    } else {
        test::AddQuad(list, x + 4, 70, x + 40, 80, {}, {0, 0, 0, 90});
    }
    test::AddQuad(list, x, 30.5f, x + 45.5f, 75.25f, ball, {255, 255, 255, 255});
    return list;
}

class PartialRedrawTest : public ::testing::Test {
protected:
    struct Target {
        // `reached`: the renderer is told where its pixels are, as a window's software renderer
        // finds its window's surface, so that it can make its backdrop from the last frame.
        explicit Target(glm::ivec2 size = Size, bool reached = false) {
            surface.reset(
                SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
            renderer = std::make_unique<sdl::SdlRenderer>(
                sdl::RendererPtr(SDL_CreateSoftwareRenderer(surface.get())), assets.path());
            if (reached) {
                renderer->setSurface(surface.get());
            }
            std::filesystem::create_directories(assets.path() / "pictures");
            std::ofstream(assets.path() / "pictures/ball.svg") << test::BallSvg;
            Ask();
        }
        // Asks for the pictures, as each frame's build does.
        void Ask() {
            ball = renderer->Picture(engine::Sprite{"pictures/ball"}, {45, 45}).handle;
            shadow = renderer->Picture(engine::Sprite{"pictures/ball"}.Shadow(), {45, 45}).handle;
        }
        // The surface itself, as the window would show it once presented.
        std::vector<Color32> Shown() const {
            std::vector<Color32> pixels;
            for (int y = 0; y < surface->h; ++y) {
                const auto* row =
                    static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
                for (int x = 0; x < surface->w; ++x) {
                    Uint8 r = 0;
                    Uint8 g = 0;
                    Uint8 b = 0;
                    Uint8 a = 0;
                    SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
                    pixels.push_back({r, g, b, a});
                }
            }
            return pixels;
        }
        test::TempDir assets;
        sdl::SurfacePtr surface;
        std::unique_ptr<sdl::SdlRenderer> renderer;
        TextureHandle ball;
        TextureHandle shadow;
    };
};

TEST_F(PartialRedrawTest, TheChangedRegionCoversTheOldAndNewPlaceOfWhatMoved) {
    const std::optional<engine::Region> moved = engine::ChangedRegion(Boxes(10), Boxes(40), Size);
    ASSERT_TRUE(moved);
    // From the old left edge to the new right edge, a filtering margin around.
    EXPECT_EQ(*moved, engine::Region(glm::ivec4{8, 18, 73 - 8, 62 - 18}));
    const std::optional<engine::Region> tinted =
        engine::ChangedRegion(Boxes(10), Boxes(10, {0, 0, 0, 200}), Size);
    ASSERT_TRUE(tinted);
    EXPECT_EQ(*tinted, engine::Region(glm::ivec4{8, 18, 43 - 8, 62 - 18}));

    struct Case {
        const char* what;
        DrawList after;
    };
    DrawList background = Boxes(10);
    background.clearColor = {1, 1, 1, 1};
    const Case whole[] = {
        {"another background", background},
        {"most of the window", Boxes(10, {230, 40, 40, 255}, 60)},
    };
    for (const Case& c : whole) {
        EXPECT_FALSE(engine::ChangedRegion(Boxes(10), c.after, Size)) << c.what;
    }
    // A picture flung far off the window changes only up to the window's edge.
    const std::optional<engine::Region> flung =
        engine::ChangedRegion(Boxes(10), Boxes(-3e29f), Size);
    ASSERT_TRUE(flung);
    EXPECT_EQ(*flung, engine::Region(glm::ivec4{0, 18, 43, 62 - 18}));
}

TEST_F(PartialRedrawTest, ChangesApartAreRedrawnApartAndChangesTogetherAsOne) {
    struct Case {
        const char* what;
        DrawList after;
        // Nothing: the whole window.
        std::optional<std::vector<glm::ivec4>> rects;
    };
    const Color32 red{230, 40, 40, 255};
    // The red box at 10 (its pixels 8..43 by 18..62) and the green one at 150 (148..192 by
    // 8..92) in the frame before.
    DrawList bothTinted = Boxes(10, {0, 0, 0, 200});
    for (std::size_t v = 0; v < 4; ++v) {
        bothTinted.vertices[v].color = {10, 10, 10, 255};
    }
    DrawList shadowed = Boxes(10);
    test::AddQuad(shadowed, 14, 24, 46, 66, {}, {0, 0, 0, 90});
    DrawList shadowedAfter = Boxes(13);
    test::AddQuad(shadowedAfter, 17, 24, 49, 66, {}, {0, 0, 0, 90});
    const Case cases[] = {
        {"two far-apart changes", bothTinted, {{{8, 18, 35, 44}, {148, 8, 44, 84}}}},
        {"a jump far along: where it was and where it is",
         Boxes(160, red),
         {{{8, 18, 35, 44}, {158, 18, 35, 44}}}},
        {"a step: old and new places overlap", Boxes(14, red), {{{8, 18, 39, 44}}}},
        {"a jump close by", Boxes(44, red), {{{8, 18, 69, 44}}}},
        {"a jump across most of the window", Boxes(10, red, 60), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<engine::Region> region =
            engine::ChangedRegion(Boxes(10), c.after, Size);
        ASSERT_EQ(region.has_value(), c.rects.has_value()) << c.what;
        if (region) {
            engine::Region expected;
            for (const glm::ivec4& rect : *c.rects) {
                expected.Add(rect);
            }
            EXPECT_EQ(*region, expected) << c.what;
        }
    }
    // Two big panels in opposite corners change: apart, yet most of the window together.
    const auto corners = [](Color32 colour) {
        DrawList list;
        test::AddQuad(list, 0, 0, 95, 62, {}, colour);
        test::AddQuad(list, 105, 38, 200, 100, {}, colour);
        return list;
    };
    EXPECT_FALSE(engine::ChangedRegion(corners({200, 0, 0, 255}), corners({0, 200, 0, 255}), Size));
    // A picture and its shadow carried together: one rectangle.
    const std::optional<engine::Region> carried =
        engine::ChangedRegion(shadowed, shadowedAfter, Size);
    ASSERT_TRUE(carried);
    EXPECT_EQ(*carried, engine::Region(glm::ivec4{8, 18, 43, 50}));
}

TEST_F(PartialRedrawTest, AFrameLaidOutAnewChangesOnlyWhereItsBatchesDiffer) {
    // Stands for the ball picture, each renderer's own when drawn.
    static constexpr TextureHandle ball{7};
    // A sky, a picture resting at `x` (its box 8..43 by 18..62 at 10) and one beside it; lifted,
    // the picture is drawn last.
    const auto scene = [&](float x, bool lifted) {
        DrawList list;
        list.clearColor = {0.2f, 0.4f, 0.6f, 1};
        test::AddQuad(list, 0, 0, 200, 10, {}, {200, 220, 250, 255});
        if (!lifted) {
            test::AddQuad(list, x, 20, x + 30.5f, 60, ball, {255, 255, 255, 255});
        }
        test::AddQuad(list, 150, 10, 190, 90, {}, {40, 200, 60, 255});
        if (lifted) {
            test::AddQuad(list, x, 20, x + 30.5f, 60, ball, {255, 255, 255, 255});
        }
        return list;
    };
    DrawList more = Boxes(10);
    test::AddQuad(more, 0, 0, 5, 5, {}, {255, 255, 255, 255});
    // Sixty small boxes, each moved a pixel, and one more.
    DrawList many;
    DrawList manyMoved;
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>(3 * i);
        test::AddQuad(many, x, 40, x + 2, 42, {}, {255, 0, 0, 255});
        test::AddQuad(manyMoved, x + 1, 40, x + 3, 42, {}, {255, 0, 0, 255});
    }
    test::AddQuad(manyMoved, 0, 0, 2, 2, {}, {255, 0, 0, 255});
    struct Case {
        const char* what;
        DrawList before;
        DrawList after;
        std::optional<std::vector<glm::ivec4>> rects;  // nothing: the whole window
    };
    const Case cases[] = {
        {"a batch added on top", Boxes(10), more, {{{0, 0, 7, 7}}}},
        {"a batch taken away", more, Boxes(10), {{{0, 0, 7, 7}}}},
        {"a picture lifted to the top and moved",
         scene(10, false),
         scene(60, true),
         {{{8, 18, 85, 44}}}},
        {"a picture lifted to the top where it was",
         scene(10, false),
         scene(10, true),
         {{{8, 18, 35, 44}}}},
        {"a picture lifted far",
         scene(10, false),
         scene(100, true),
         {{{8, 18, 35, 44}, {98, 18, 35, 44}}}},
        {"too many batches changed to match", many, manyMoved, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<engine::Region> region = engine::ChangedRegion(c.before, c.after, Size);
        ASSERT_EQ(region.has_value(), c.rects.has_value()) << c.what;
        if (region) {
            EXPECT_EQ(*region, test::RegionOf(*c.rects)) << c.what;
        }
        // Drawn in its region over the frame before, it shows what a whole redraw shows.
        Target partial;
        partial.renderer->setKeepsPixels(true);
        Target whole;
        const auto drawing = [](DrawList list, TextureHandle picture) {
            for (engine::DrawBatch& batch : list.batches) {
                batch.texture = batch.texture == ball ? picture : batch.texture;
            }
            return list;
        };
        partial.renderer->Draw(drawing(c.before, partial.ball));
        partial.renderer->DrawRegion(drawing(c.after, partial.ball),
                                     region.value_or(engine::Region(glm::ivec4{0, 0, Size})),
                                     engine::UnchangedBatches(c.before, c.after));
        whole.renderer->Draw(drawing(c.after, whole.ball));
        EXPECT_EQ(partial.renderer->ReadPixels(), whole.renderer->ReadPixels()) << c.what;
    }
}

// The two boxes under a panel from (x0, y0) to (x1, y1) drawn after them; `over` changes the
// panel before it is added to the list.
DrawList UnderPanel(float redX, float x0, float y0, float x1, float y1,
                    const std::function<void(DrawList&)>& over = {}) {
    DrawList list = Boxes(redX);
    test::AddQuad(list, x0, y0, x1, y1, {}, {250, 245, 230, 255});
    if (over) {
        over(list);
    }
    return list;
}

TEST_F(PartialRedrawTest, AChangeUnderAnOpaquePanelDrawnAfterItChangesNothingShown) {
    // The red box moves from x 10 to 40 (region x 8..73, y 18..62).
    const engine::Region nothing;
    EXPECT_EQ(
        engine::ChangedRegion(UnderPanel(10, 0, 0, 120, 80), UnderPanel(40, 0, 0, 120, 80), Size),
        nothing);

    struct Case {
        const char* what;
        DrawList before;
        DrawList after;
    };
    const auto panelColour = [](Color32 colour) {
        return [colour](DrawList& list) {
            for (std::size_t v = list.vertices.size() - 4; v < list.vertices.size(); ++v) {
                list.vertices[v].color = colour;
            }
        };
    };
    const auto textured = [](DrawList& list) { list.batches.back().texture = {3, 1}; };
    const auto clipped = [](DrawList& list) {
        list.batches.back().clipped = true;
        list.batches.back().clip = {0, 0, 50, 100};
    };
    // The same four corners, the second half on the same side of the first's long edge: a
    // part of the box stays open.
    const auto halfOpen = [](DrawList& list) {
        const int base = static_cast<int>(list.vertices.size()) - 4;
        const std::size_t first = list.indices.size() - 6;
        const int corners[] = {0, 1, 2, 0, 1, 3};
        for (std::size_t i = 0; i < 6; ++i) {
            list.indices[first + i] = base + corners[i];
        }
    };
    const Case shown[] = {
        {"a translucent panel", UnderPanel(10, 0, 0, 120, 80, panelColour({250, 245, 230, 200})),
         UnderPanel(40, 0, 0, 120, 80, panelColour({250, 245, 230, 200}))},
        {"a panel over a part of the change", UnderPanel(10, 0, 0, 60, 80),
         UnderPanel(40, 0, 0, 60, 80)},
        {"a panel of a picture", UnderPanel(10, 0, 0, 120, 80, textured),
         UnderPanel(40, 0, 0, 120, 80, textured)},
        {"a panel clipped short of the change", UnderPanel(10, 0, 0, 120, 80, clipped),
         UnderPanel(40, 0, 0, 120, 80, clipped)},
        {"two triangles that leave a part open", UnderPanel(10, 0, 0, 120, 80, halfOpen),
         UnderPanel(40, 0, 0, 120, 80, halfOpen)},
        {"a panel that moves too", UnderPanel(10, 0, 0, 120, 80), UnderPanel(40, 0, 0, 121, 80)},
    };
    for (const Case& c : shown) {
        // Drawn in a region, or whole.
        const std::optional<engine::Region> region = engine::ChangedRegion(c.before, c.after, Size);
        EXPECT_TRUE(!region || !region->empty()) << c.what;
    }
    // A panel drawn before the change lies under it.
    DrawList before = Boxes(10);
    DrawList after = Boxes(40);
    for (DrawList* list : {&before, &after}) {
        DrawList panel;
        test::AddQuad(panel, 0, 0, 120, 80, {}, {250, 245, 230, 255});
        for (const engine::DrawBatch& batch : list->batches) {
            const int first = static_cast<int>(panel.indices.size());
            const int base = static_cast<int>(panel.vertices.size());
            for (int i = 0; i < batch.indexCount; ++i) {
                panel.vertices.push_back(list->vertices[list->indices[batch.firstIndex + i]]);
                panel.indices.push_back(base + i);
            }
            panel.batches.push_back({batch.texture, first, batch.indexCount, false, {0, 0, 0, 0}});
        }
        panel.clearColor = list->clearColor;
        *list = panel;
    }
    const std::optional<engine::Region> under = engine::ChangedRegion(before, after, Size);
    ASSERT_TRUE(under);
    EXPECT_FALSE(under->empty()) << "a panel under the change";
}

TEST_F(PartialRedrawTest, AFrameRedrawnInItsChangedRegionLooksAsIfDrawnWhole) {
    Target partial;
    partial.renderer->setKeepsPixels(true);
    Target whole;
    DrawList last = Boxes(10);
    partial.renderer->Draw(last);
    // The green box far off turns darker and back while the red one moves: two rectangles.
    const auto greenTinted = [](float x, Color32 green) {
        DrawList list = Boxes(x);
        for (std::size_t v = 0; v < 4; ++v) {
            list.vertices[v].color = green;
        }
        return list;
    };
    const Color32 green{40, 200, 60, 255};
    const Color32 dark{20, 100, 30, 255};
    struct Step {
        DrawList next;
        std::size_t rects;
    };
    const Step steps[] = {{Boxes(14.25f), 1},
                          {Boxes(30.0f), 1},
                          {greenTinted(33.5f, dark), 2},
                          {greenTinted(31.5f, green), 2},
                          {Boxes(12.0f), 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        const DrawList& next = step.next;
        const std::optional<engine::Region> region = engine::ChangedRegion(last, next, Size);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->rects().size(), step.rects);
        partial.renderer->DrawRegion(next, *region, 0);
        EXPECT_EQ(partial.renderer->drawnRegion(), region);
        whole.renderer->Draw(next);
        EXPECT_EQ(partial.renderer->ReadPixels(), whole.renderer->ReadPixels());
        last = next;
    }
}

TEST_F(PartialRedrawTest, ATargetThatKeepsNoPixelsIsDrawnWhole) {
    Target target;
    target.renderer->Draw(Boxes(10));
    target.renderer->DrawRegion(Boxes(20), engine::Region(glm::ivec4{0, 0, 1, 1}), 0);
    EXPECT_FALSE(target.renderer->drawnRegion());
    Target whole;
    whole.renderer->Draw(Boxes(20));
    EXPECT_EQ(target.renderer->ReadPixels(), whole.renderer->ReadPixels());
}

TEST_F(PartialRedrawTest, UnchangedBatchesAreTheFirstOnesThatDrawWhatTheyDrew) {
    const TextureHandle ball{7};
    DrawList more = Level(ball, 100);
    test::AddQuad(more, 0, 0, 5, 5, {}, {255, 255, 255, 255});
    DrawList background = Level(ball, 100);
    background.clearColor = {0, 0, 0, 1};
    DrawList hill = Level(ball, 100);
    hill.vertices[4].position.y += 1;
    struct Case {
        const char* what;
        DrawList after;
        std::size_t unchanged;
    };
    const Case cases[] = {
        {"the same frame", Level(ball, 100), 4},
        {"the dragged picture moved", Level(ball, 120), 2},
        {"the resting picture tinted", Level(ball, 100, {0, 0, 0, 200}), 1},
        {"the sky's hill moved", hill, 0},
        {"another background", background, 0},
        {"a batch more on top", more, 4},
        {"another picture", Level({8}, 100), 1},
        {"its picture rasterised anew", Level({7, 1}, 100), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::UnchangedBatches(Level(ball, 100), c.after), c.unchanged) << c.what;
    }
}

TEST_F(PartialRedrawTest, ADraggedPictureOverAKeptBackdropLooksAsIfDrawnWhole) {
    struct Case {
        const char* what;
        bool keptTarget;
        bool shadowPicture;
    };
    const Case cases[] = {
        {"the window's own surface", false, false},
        {"a kept target texture", true, false},
        {"a tinted shadow picture and a spot on the window's surface", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target partial;
        partial.renderer->setKeepsPixels(!c.keptTarget);
        partial.renderer->setKeepsTarget(c.keptTarget);
        Target whole;
        // Dragged along, then the resting picture changes under the backdrop's batches (it is
        // drawn again), then dragged on over the backdrop made anew: first holding the sky
        // alone, while the resting picture still changes, then grown to hold it once it stays.
        // A light over the dragged picture comes and goes, before the backdrop is kept and over
        // it: the layout changes, so the whole window is drawn, with or without the backdrop.
        struct Step {
            float x;
            Color32 restingTint;
            bool light = false;
        };
        const Color32 plain{255, 255, 255, 255};
        const std::vector<Step> steps = {
            {90, plain},           {93.5f, plain, true}, {97.25f, plain, true},
            {101, plain},          {104.75f, plain},     {60, plain},
            {58, {0, 0, 0, 200}},  {55.5f, plain},       {54, plain},
            {52.25f, plain},       {50, plain},          {20, plain},
            {24, {0, 0, 0, 90}},   {28, {0, 0, 0, 120}}, {32, {0, 0, 0, 150}},
            {36, {0, 0, 0, 180}},  {40, plain},          {44.5f, plain},
            {48, plain, true},     {52, plain, true},    {55, plain, true},
            {57.75f, plain, true}, {60, plain, true},    {63, plain},
            {66, plain},           {69.5f, plain},       {72, plain}};
        const auto frame = [&](Target& target, const Step& step) {
            DrawList list = Level(target.ball, step.x, step.restingTint,
                                  c.shadowPicture ? target.shadow : TextureHandle{});
            if (step.light) {
                test::AddQuad(list, step.x - 6, 26, step.x + 52, 80, {}, {255, 250, 220, 70});
            }
            return list;
        };
        const TextureHandle shadow = c.shadowPicture ? partial.shadow : TextureHandle{};
        DrawList last = Level(partial.ball, 80, plain, shadow);
        partial.renderer->Draw(last);
        // The same frames drawn whole: what a renderer draws may follow what it drew before
        // (a mesh carried about is drawn as a picture of itself).
        whole.renderer->Draw(
            Level(whole.ball, 80, plain, c.shadowPicture ? whole.shadow : TextureHandle{}));
        for (const Step& step : steps) {
            SCOPED_TRACE(step.x);
            const DrawList next = frame(partial, step);
            const engine::Region region = engine::ChangedRegion(last, next, Size)
                                              .value_or(engine::Region(glm::ivec4{0, 0, Size}));
            partial.renderer->DrawRegion(next, region, engine::UnchangedBatches(last, next));
            // Grown, where it would cut a picture, so that the picture is drawn whole.
            const std::optional<engine::Region> drawn = partial.renderer->drawnRegion();
            ASSERT_TRUE(drawn);
            EXPECT_TRUE(test::Covers(*drawn, region));
            whole.renderer->Draw(frame(whole, step));
            const std::vector<Color32> expected = whole.renderer->ReadPixels();
            ASSERT_EQ(partial.renderer->ReadPixels(), expected);
            partial.renderer->Present();
            whole.renderer->Present();
            EXPECT_EQ(partial.Shown(), whole.Shown());
            last = next;
        }
    }
}

}  // namespace

namespace {

// Asks for the pictures of frame `frame` of a drag over a level, as the canvas would, and
// replaces their rasters on that frame the way `replace` does.
using Replacement = void (*)(sdl::SdlRenderer& renderer, int frame, int size);

}  // namespace

TEST_F(PartialRedrawTest, APictureRasterisedAnewUnderItsHandleIsRedrawnAsIfDrawnWhole) {
    const engine::Sprite ball{"pictures/ball"};
    struct Case {
        const char* what;
        bool shadowPicture;
        // The size the pictures are asked at from the given frame on (0: one that keeps
        // changing, so no raster settles on its own).
        int settledFrom;
        Replacement replace;
    };
    const Case cases[] = {
        {"the exact raster once its size settles", false, 6, [](sdl::SdlRenderer&, int, int) {}},
        {"a picture prepared bigger", false, 0,
         [](sdl::SdlRenderer& renderer, int frame, int) {
             if (frame == 7) {
                 renderer.Prepare(engine::Sprite{"pictures/ball"}, {90, 90});
                 renderer.FinishPreparing();
             }
         }},
        {"a shadow made again for a bigger raster", true, 0,
         [](sdl::SdlRenderer& renderer, int frame, int) {
             if (frame == 7) {
                 renderer.Picture(engine::Sprite{"pictures/ball"}.Shadow(), {70, 70});
             }
         }},
    };
    for (const Case& c : cases) {
        for (const bool keptTarget : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keptTarget ? ", kept target" : ", surface"));
            Target partial;
            partial.renderer->setKeepsPixels(!keptTarget);
            partial.renderer->setKeepsTarget(keptTarget);
            Target whole;
            // The frame's pictures as the canvas asks for them; the dragged picture keeps
            // moving, so that the still scene under it is kept as a backdrop.
            const auto frame = [&](Target& target, int f) {
                const int size = c.settledFrom > 0 && f >= c.settledFrom ? 45 : 38 + f % 4;
                c.replace(*target.renderer, f, size);
                const TextureHandle picture = target.renderer->Picture(ball, {size, size}).handle;
                const TextureHandle shadow =
                    c.shadowPicture ? target.renderer->Picture(ball.Shadow(), {size, size}).handle
                                    : TextureHandle{};
                return Level(picture, 60.0f + 3.0f * static_cast<float>(f), {255, 255, 255, 255},
                             shadow);
            };
            DrawList last = frame(partial, 0);
            partial.renderer->Draw(last);
            whole.renderer->Draw(frame(whole, 0));
            const std::uint64_t replacedBefore = partial.renderer->replacedTextures();
            for (int f = 1; f < 14; ++f) {
                SCOPED_TRACE(f);
                const DrawList next = frame(partial, f);
                const engine::Region region = engine::ChangedRegion(last, next, Size)
                                                  .value_or(engine::Region(glm::ivec4{0, 0, Size}));
                partial.renderer->DrawRegion(next, region, engine::UnchangedBatches(last, next));
                whole.renderer->Draw(frame(whole, f));
                const bool same = partial.renderer->ReadPixels() == whole.renderer->ReadPixels();
                EXPECT_TRUE(same) << "the partly redrawn frame differs from the whole one";
                if (!same) {
                    break;
                }
                last = next;
            }
            EXPECT_GT(partial.renderer->replacedTextures(), replacedBefore)
                << "the case replaces a raster";
        }
    }
}

TEST_F(PartialRedrawTest, TheBackdropGoesWhenTheSceneRestsAndComesBackOnTheNextDrag) {
    Target partial;
    partial.renderer->setKeepsPixels(true);
    Target whole;
    DrawList last = Level(partial.ball, 80, {255, 255, 255, 255}, partial.shadow);
    partial.renderer->Draw(last);
    whole.renderer->Draw(Level(whole.ball, 80, {255, 255, 255, 255}, whole.shadow));
    // Dragged, let rest, dragged again: each frame as a whole redraw shows it.
    const auto drag = [&](float from, int frames) {
        for (int f = 1; f <= frames; ++f) {
            const float x = from + 3.0f * static_cast<float>(f);
            // A resting renderer lets go of what the frames did not ask for.
            partial.Ask();
            whole.Ask();
            const DrawList next = Level(partial.ball, x, {255, 255, 255, 255}, partial.shadow);
            const engine::Region region = engine::ChangedRegion(last, next, Size)
                                              .value_or(engine::Region(glm::ivec4{0, 0, Size}));
            partial.renderer->DrawRegion(next, region, engine::UnchangedBatches(last, next));
            whole.renderer->Draw(Level(whole.ball, x, {255, 255, 255, 255}, whole.shadow));
            EXPECT_EQ(partial.renderer->ReadPixels(), whole.renderer->ReadPixels()) << x;
            last = next;
        }
    };
    drag(80, 6);
    EXPECT_TRUE(partial.renderer->hasBackdrop()) << "the still scene is kept under the drag";
    partial.renderer->Rest();
    EXPECT_FALSE(partial.renderer->hasBackdrop()) << "a resting scene keeps no backdrop";
    drag(98, 1);
    EXPECT_FALSE(partial.renderer->hasBackdrop()) << "made only once the scene has settled";
    drag(101, 5);
    EXPECT_TRUE(partial.renderer->hasBackdrop()) << "made again for the next drag";
}

TEST_F(PartialRedrawTest, ABackdropMadeFromTheLastFrameOnTheWindowLooksAsIfDrawnWhole) {
    // A frame of a drag: the picture lifted at `x` (none: put down), the resting picture's
    // tint, a light over the lifted one, and whether the scene rested (its backdrop let go)
    // before it.
    struct Frame {
        std::optional<float> x;
        Color32 restingTint{255, 255, 255, 255};
        bool light = false;
        bool restedBefore = false;
    };
    const auto dragged = [](float from, int frames, float step = 3.0f) {
        std::vector<Frame> drag;
        for (int f = 0; f < frames; ++f) {
            drag.push_back({from + step * static_cast<float>(f)});
        }
        drag.front().restedBefore = true;
        return drag;
    };
    const auto joined = [](std::vector<Frame> a, const std::vector<Frame>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Flying back to its slot by fractions of a pixel, then lifted again before it rested.
    std::vector<Frame> flying = joined({{60}, {54.5f}, {49.25f}, {46}}, dragged(46, 8, 2.5f));
    flying[4].restedBefore = false;
    // The resting picture pulses under the dragged one in every other frame.
    std::vector<Frame> pulsing = dragged(20, 14);
    for (std::size_t f = 0; f < pulsing.size(); f += 2) {
        pulsing[f].restingTint = {0, 0, 0, static_cast<Uint8>(100 + 10 * f)};
    }
    // A light comes over the lifted picture once the backdrop holds the still scene, and goes.
    std::vector<Frame> lit = dragged(30, 12);
    for (std::size_t f = 6; f < 9; ++f) {
        lit[f].light = true;
    }
    struct Case {
        const char* what;
        glm::ivec2 size;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"a drag started right after a rest", Size, dragged(40, 10)},
        {"a drag started while the picture before it still flies back", Size, flying},
        {"a drag while the resting picture under it pulses", Size, pulsing},
        {"a light over the dragged picture comes and goes", Size, lit},
        {"a portrait window", {100, 200}, dragged(10, 10, 2.75f)},
        {"a drag after a drag, put down and rested between",
         {100, 200},
         joined(joined(dragged(10, 8), {{std::nullopt}, {std::nullopt, {0, 0, 0, 90}}}),
                dragged(12, 8))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target partial(c.size, true);
        partial.renderer->setKeepsPixels(true);
        Target whole(c.size, true);
        const auto frame = [&](Target& target, const Frame& f) {
            target.Ask();
            DrawList list = Level(target.ball, f.x.value_or(0), f.restingTint,
                                  f.x ? target.shadow : TextureHandle{});
            if (!f.x) {
                list.batches.resize(2);  // put down: the sky and the resting picture
            } else if (f.light) {
                test::AddQuad(list, *f.x - 6, 26, *f.x + 52, 80, {}, {255, 250, 220, 70});
            }
            return list;
        };
        DrawList last = frame(partial, {std::nullopt});
        partial.renderer->Draw(last);
        whole.renderer->Draw(frame(whole, {std::nullopt}));
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE(f);
            if (c.frames[f].restedBefore) {
                partial.renderer->Rest();
                whole.renderer->Rest();
            }
            const DrawList next = frame(partial, c.frames[f]);
            const engine::Region region = engine::ChangedRegion(last, next, c.size)
                                              .value_or(engine::Region(glm::ivec4{0, 0, c.size}));
            partial.renderer->DrawRegion(next, region, engine::UnchangedBatches(last, next));
            whole.renderer->Draw(frame(whole, c.frames[f]));
            ASSERT_EQ(partial.renderer->ReadPixels(), whole.renderer->ReadPixels());
            last = next;
        }
        EXPECT_TRUE(partial.renderer->hasBackdrop()) << "the still scene is kept under the drag";
        EXPECT_GT(partial.renderer->backdropCopies(), 0u)
            << "the backdrop was drawn rather than copied from the last frame";
    }
}
