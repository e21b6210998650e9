// What the player would see of a frame: the headless renderer rasterises draw lists with the
// same code as the window, so these pixel facts hold on screen too.
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "backends/sdl/PngSurface.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SoftShadow.h"
#include "support/DrawLists.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::Color32;
using engine::DrawList;
using engine::LogLevel;
using engine::Sprite;
using engine::TextureHandle;

namespace {

constexpr const char* RedSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
                                  R"(<rect width="16" height="16" fill="#ff0000"/></svg>)";
// Twice as wide as tall, blue on its left half and yellow on its right.
constexpr const char* WideFlag = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32">)"
                                 R"(<rect width="32" height="32" fill="#0000ff"/>)"
                                 R"(<rect x="32" width="32" height="32" fill="#ffff00"/></svg>)";

const engine::Color Background{0.2f, 0.4f, 0.6f, 1.0f};
const Color32 BackgroundPixel{51, 102, 153, 255};

using test::LogCapture;

using test::AddQuad;

class HeadlessRendererTest : public ::testing::Test {
protected:
    HeadlessRendererTest() {
        Write("pictures/red-square.svg", RedSquare);
        Write("pictures/wide-flag.svg", WideFlag);
    }
    void Write(const std::string& name, const std::string& content) {
        const std::filesystem::path file = assets.path() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    DrawList Frame() {
        DrawList list;
        list.clearColor = Background;
        return list;
    }

    test::TempDir assets;
    headless::HeadlessRenderer renderer{{64, 64}, assets.path()};
};

TEST_F(HeadlessRendererTest, AnSvgPictureFillsItsQuadAndLeavesTheBackgroundAround) {
    const engine::TextureInfo red = renderer.Picture(Sprite{"pictures/red-square"}, {32, 32});
    ASSERT_TRUE(red.handle);
    DrawList list = Frame();
    AddQuad(list, 16, 16, 48, 48, red.handle);
    renderer.Draw(list);

    EXPECT_EQ(renderer.Pixel(32, 32), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(renderer.Pixel(17, 46), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(renderer.Pixel(8, 8), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(56, 32), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(32, 52), BackgroundPixel);
}

TEST_F(HeadlessRendererTest, TheTintMultipliesThePicture) {
    struct Case {
        const char* what;
        Color32 tint;
        Color32 expected;
    };
    const Case cases[] = {
        {"white keeps the picture", {255, 255, 255, 255}, {255, 0, 0, 255}},
        {"a silhouette is 80% black over the background", {0, 0, 0, 204}, {10, 20, 31, 255}},
        {"half alpha shows half the background", {255, 255, 255, 128}, {153, 51, 76, 255}},
        {"green times red is black", {0, 255, 0, 255}, {0, 0, 0, 255}},
    };
    const TextureHandle red = renderer.Picture(Sprite{"pictures/red-square"}, {32, 32}).handle;
    for (const Case& c : cases) {
        DrawList list = Frame();
        AddQuad(list, 16, 16, 48, 48, red, c.tint);
        renderer.Draw(list);
        const Color32 pixel = renderer.Pixel(32, 32);
        EXPECT_NEAR(pixel.r, c.expected.r, 2) << c.what;
        EXPECT_NEAR(pixel.g, c.expected.g, 2) << c.what;
        EXPECT_NEAR(pixel.b, c.expected.b, 2) << c.what;
    }
}

TEST_F(HeadlessRendererTest, AClippedBatchDrawsOnlyInsideItsClipRectangle) {
    DrawList list = Frame();
    AddQuad(list, 0, 0, 64, 64, {}, {0, 255, 0, 255});
    list.batches.back().clipped = true;
    list.batches.back().clip = {10, 20, 30, 15};
    AddQuad(list, 0, 60, 4, 64, {}, {255, 255, 255, 255});  // after the clipped one, unclipped
    renderer.Draw(list);

    EXPECT_EQ(renderer.Pixel(12, 22), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(renderer.Pixel(38, 33), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(renderer.Pixel(9, 25), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(41, 25), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(20, 19), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(20, 36), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(1, 62), (Color32{255, 255, 255, 255}));
}

TEST_F(HeadlessRendererTest, AVectorPictureKeepsItsShapeAndIsRasterisedAgainOnlyWhenAskedBigger) {
    struct Step {
        glm::ivec2 asked;
        glm::ivec2 size;
        int rasterisations;
    };
    // Sizes round up to whole raster steps, so a growing picture does not rasterise every frame.
    const Step steps[] = {
        {{40, 20}, {64, 32}, 1},     {{20, 10}, {64, 32}, 1}, {{64, 32}, {64, 32}, 1},
        {{0, 0}, {64, 32}, 1},       {{65, 30}, {96, 48}, 2}, {{90, 45}, {96, 48}, 2},
        {{100, 100}, {224, 112}, 3},  // the picture stays twice as wide as tall
    };
    const Sprite flag{"pictures/wide-flag"};
    const TextureHandle handle = renderer.Picture(flag, steps[0].asked).handle;
    for (const Step& step : steps) {
        const engine::TextureInfo info = renderer.Picture(flag, step.asked);
        EXPECT_EQ(info.size, step.size) << "asked " << step.asked.x << "x" << step.asked.y;
        EXPECT_EQ(renderer.sdlRenderer().rasterisationCount(), step.rasterisations)
            << "asked " << step.asked.x << "x" << step.asked.y;
        EXPECT_EQ(info.handle.id, handle.id) << "the picture keeps its handle";
        // A new generation with every new raster, and only then: frames that drew the old one
        // are drawn again, and still ones are not.
        EXPECT_EQ(info.handle.generation, static_cast<std::uint32_t>(step.rasterisations - 1))
            << "asked " << step.asked.x << "x" << step.asked.y;
    }
}

TEST_F(HeadlessRendererTest, APictureAskedAtOneSizeFrameAfterFrameIsRasterisedAtExactlyThatSize) {
    struct Step {
        int asked;  // the flag's width; it is half as tall
        glm::ivec2 size;
        int rasterisations;
    };
    // One step per drawn frame. A size that keeps changing (a picture growing as it is lifted)
    // keeps the whole-step raster; a size that stays is given a raster of its own size once;
    // a bigger one is rasterised at once, to whole steps again.
    const Step steps[] = {
        {40, {64, 32}, 1}, {44, {64, 32}, 1}, {48, {64, 32}, 1}, {52, {64, 32}, 1},
        {52, {64, 32}, 1}, {52, {64, 32}, 1}, {52, {52, 26}, 2}, {52, {52, 26}, 2},
        {30, {52, 26}, 2}, {30, {52, 26}, 2}, {30, {52, 26}, 2}, {30, {30, 15}, 3},
        {30, {30, 15}, 3}, {30, {30, 15}, 3}, {70, {96, 48}, 4}, {70, {96, 48}, 4},
        {70, {96, 48}, 4}, {70, {70, 35}, 5}, {70, {70, 35}, 5}, {70, {70, 35}, 5},
    };
    const Sprite flag{"pictures/wide-flag"};
    TextureHandle handle = renderer.Picture(flag, {steps[0].asked, steps[0].asked / 2}).handle;
    int rasterisations = 1;
    int frame = 0;
    for (const Step& step : steps) {
        const engine::TextureInfo info = renderer.Picture(flag, {step.asked, step.asked / 2});
        // Another picture drawn smaller in the same frame (its silhouette) changes nothing of
        // the sizes; grown beyond the raster they share, the picture gets one of its own.
        renderer.Picture(flag, {step.asked / 2, step.asked / 4});
        EXPECT_EQ(info.size, step.size) << "frame " << frame << ", asked " << step.asked;
        EXPECT_EQ(renderer.sdlRenderer().rasterisationCount(), step.rasterisations)
            << "frame " << frame << ", asked " << step.asked;
        // Another handle or generation with every new raster, and only then: frames that drew
        // the old one are drawn again, and still ones are not.
        EXPECT_EQ(info.handle != handle, step.rasterisations != rasterisations)
            << "frame " << frame << ", asked " << step.asked;
        handle = info.handle;
        rasterisations = step.rasterisations;
        renderer.Draw(Frame());
        ++frame;
    }
}

TEST_F(HeadlessRendererTest, APictureDrawnWithinAPixelOfItsRasterSizeIsCopiedPixelForPixel) {
    const engine::TextureInfo flag = renderer.Picture(Sprite{"pictures/wide-flag"}, {64, 32});
    ASSERT_EQ(flag.size, (glm::ivec2{64, 32}));
    DrawList list = Frame();
    AddQuad(list, 0.3f, 10.2f, 63.9f, 42.0f, flag.handle);
    renderer.Draw(list);

    // A scaled copy would blend blue and yellow where they meet and soften the edges.
    const Color32 blue{0, 0, 255, 255};
    const Color32 yellow{255, 255, 0, 255};
    EXPECT_EQ(renderer.Pixel(31, 20), blue);
    EXPECT_EQ(renderer.Pixel(32, 20), yellow);
    EXPECT_EQ(renderer.Pixel(0, 10), blue);
    EXPECT_EQ(renderer.Pixel(63, 41), yellow);
    EXPECT_EQ(renderer.Pixel(5, 9), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(5, 42), BackgroundPixel);
}

TEST_F(HeadlessRendererTest, APreparedPictureIsRasterisedAheadAndDrawnWithoutRasterisingAgain) {
    const Sprite flag{"pictures/wide-flag"};
    renderer.Prepare(flag, {40, 20});
    renderer.Prepare(flag, {30, 15});  // no bigger: no second job
    EXPECT_EQ(renderer.sdlRenderer().preparingCount(), 1);
    // Missing pictures and pictures that are not vector pictures are loaded when drawn.
    renderer.Prepare(Sprite{"pictures/missing"}, {40, 40});
    EXPECT_EQ(renderer.sdlRenderer().preparingCount(), 1);

    // The headless renderer waits for it, so the frame is the same on every run.
    const engine::TextureInfo info = renderer.Picture(flag, {40, 20});
    EXPECT_EQ(info.size, (glm::ivec2{64, 32}));
    EXPECT_EQ(renderer.sdlRenderer().rasterisationCount(), 1);
    EXPECT_EQ(renderer.sdlRenderer().preparingCount(), 0);
    renderer.Prepare(flag, {64, 32});  // as big as it is: nothing to do
    EXPECT_EQ(renderer.sdlRenderer().preparingCount(), 0);

    // A window's renderer never waits: once the workers are done, the picture is there.
    renderer.sdlRenderer().setWaitForPreparedPictures(false);
    renderer.Prepare(Sprite{"pictures/red-square"}, {100, 100});
    renderer.sdlRenderer().FinishPreparing();
    EXPECT_EQ(renderer.Picture(Sprite{"pictures/red-square"}, {100, 100}).size,
              (glm::ivec2{128, 128}));
    EXPECT_EQ(renderer.sdlRenderer().rasterisationCount(), 2);
}

TEST_F(HeadlessRendererTest, OnlyAPreparedPictureThatAFrameDrewWithoutAsksForTheFrameAgain) {
    // A window's renderer: a frame draws what the cache has while a picture is prepared.
    renderer.sdlRenderer().setWaitForPreparedPictures(false);
    const Sprite shown{"pictures/wide-flag"};
    const Sprite hidden{"pictures/red-square"};  // a screen not shown yet: the collection's
    renderer.Prepare(shown, {64, 32});
    renderer.Prepare(hidden, {128, 128});
    // The worker may be done already, and then the frame has the picture at once.
    const bool drawnWithout = !renderer.Picture(shown, {64, 32}).handle;
    renderer.sdlRenderer().FinishPreparing();
    EXPECT_EQ(renderer.AdoptPrepared(), drawnWithout ? 1u : 0u)
        << "only the picture a frame lacked makes the engine draw again";
    EXPECT_EQ(renderer.sdlRenderer().preparingCount(), 0);
    EXPECT_EQ(renderer.Picture(hidden, {128, 128}).size, (glm::ivec2{128, 128}));
    EXPECT_EQ(renderer.sdlRenderer().rasterisationCount(), 2);
}

TEST_F(HeadlessRendererTest, AScreenOfManyPreparedPicturesIsReadyWhateverWaitsForIt) {
    // More rasters than the workers may leave waiting for the main thread at once.
    constexpr int Count = 24;
    constexpr int Side = 384;
    static_assert(Count * Side * Side * 4 > 4 * sdl::SdlRenderer::FinishedBytesLimit);
    std::vector<Sprite> pictures;
    for (int i = 0; i < Count; ++i) {
        const std::string name = "pictures/square-" + std::to_string(i);
        Write(name + ".svg", RedSquare);
        pictures.push_back(Sprite{name});
    }
    struct Case {
        const char* what;
        bool wait;
        bool askLastFirst;
    };
    const Case cases[] = {
        {"a window finishing its preparations", false, false},
        {"the headless backend drawing the last picture asked for", true, true},
    };
    for (const Case& c : cases) {
        headless::HeadlessRenderer fresh{{64, 64}, assets.path()};
        fresh.sdlRenderer().setWaitForPreparedPictures(c.wait);
        for (const Sprite& picture : pictures) {
            fresh.Prepare(picture, {Side, Side});
        }
        if (c.askLastFirst) {
            EXPECT_EQ(fresh.Picture(pictures.back(), {Side, Side}).size, (glm::ivec2{Side, Side}))
                << c.what;
        }
        fresh.sdlRenderer().FinishPreparing();
        EXPECT_EQ(fresh.sdlRenderer().preparingCount(), 0) << c.what;
        for (const Sprite& picture : pictures) {
            EXPECT_EQ(fresh.Picture(picture, {Side, Side}).size, (glm::ivec2{Side, Side}))
                << c.what << ": " << picture.name;
        }
        EXPECT_EQ(fresh.sdlRenderer().rasterisationCount(), Count)
            << c.what << ": every picture drawn as prepared, none rasterised again";
    }
}

TEST_F(HeadlessRendererTest, ABrokenPreparedPictureLogsOneErrorAndDrawsNothing) {
    Write("pictures/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    LogCapture log;
    renderer.Prepare(Sprite{"pictures/broken"}, {32, 32});
    EXPECT_FALSE(renderer.Picture(Sprite{"pictures/broken"}, {32, 32}).handle);
    EXPECT_FALSE(renderer.Picture(Sprite{"pictures/broken"}, {32, 32}).handle);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].message.find("broken.svg"), std::string::npos) << log.lines[0].message;
}

TEST_F(HeadlessRendererTest, APicturesShadowIsASoftWhiteMaskAroundItsBoxMadeOncePerSize) {
    const Sprite square{"pictures/red-square"};
    const engine::TextureInfo shadow = renderer.Picture(square.Shadow(), {32, 32});
    ASSERT_TRUE(shadow.handle);
    const engine::TextureInfo picture = renderer.Picture(square, {32, 32});
    EXPECT_NE(shadow.handle, picture.handle) << "cached beside the picture, not over it";
    EXPECT_EQ(shadow.padding, engine::SoftShadow::Padding(picture.size));
    EXPECT_EQ(shadow.size, picture.size + 2 * shadow.padding);
    // The picture and its shadow, one rasterisation each; asking again makes nothing new.
    const int made = renderer.sdlRenderer().rasterisationCount();
    EXPECT_EQ(renderer.Picture(square.Shadow(), {30, 30}).handle, shadow.handle);
    EXPECT_EQ(renderer.sdlRenderer().rasterisationCount(), made);
    // Bigger: both anew, the shadow keeping its handle.
    const engine::TextureInfo bigger = renderer.Picture(square.Shadow(), {60, 60});
    EXPECT_EQ(bigger.handle.id, shadow.handle.id);
    EXPECT_NE(bigger.handle, shadow.handle) << "a new generation, so the new shadow is drawn";
    EXPECT_EQ(bigger.size - 2 * bigger.padding, renderer.Picture(square, {60, 60}).size);
    EXPECT_GT(renderer.sdlRenderer().rasterisationCount(), made);

    // Drawn over the whole frame: white where the square was, fading into the background.
    DrawList list = Frame();
    AddQuad(list, 0, 0, 64, 64, shadow.handle);
    renderer.Draw(list);
    EXPECT_EQ(renderer.Pixel(32, 32), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(renderer.Pixel(0, 0), BackgroundPixel);
    const Color32 edge = renderer.Pixel(32 * shadow.padding / shadow.size.x, 32);
    EXPECT_GT(edge.r, BackgroundPixel.r + 10);
    EXPECT_LT(edge.r, 245);
}

TEST_F(HeadlessRendererTest, AMeshCarriedAboutLooksAsIfItsTrianglesWereDrawn) {
    // Carried by fractions of a pixel, every frame drawn, so that it is drawn from a picture of
    // itself, and then drawn where it is whole pixels off, beside a renderer that draws it for
    // the first time.
    const Color32 shade{50, 30, 12, 160};
    sdl::SdlRenderer& carrying = renderer.sdlRenderer();
    for (const float x : {20.25f, 21.5f, 22.75f, 24.0f, 25.5f, 27.0f, 30.0f}) {
        DrawList list = Frame();
        test::AddSoftSpot(list, x, 30, 10, shade);
        carrying.Draw(list);
    }
    const std::vector<Color32> carried = carrying.ReadPixels();
    DrawList list = Frame();
    test::AddSoftSpot(list, 30, 30, 10, shade);
    headless::HeadlessRenderer fresh{{64, 64}, assets.path()};
    fresh.Draw(list);
    ASSERT_EQ(carried.size(), fresh.Pixels().size());
    int worst = 0;
    for (std::size_t i = 0; i < carried.size(); ++i) {
        const Color32 a = carried[i];
        const Color32 b = fresh.Pixels()[i];
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(worst, 4) << "the picture of the mesh shows it as its triangles would";
    EXPECT_LT(carried[30 * 64 + 30].b, BackgroundPixel.b - 60) << "its dark centre is there";
    EXPECT_EQ(carried[5 * 64 + 30], BackgroundPixel);
}

TEST_F(HeadlessRendererTest, ATintedShadowShowsItsTintLaidOverWhatIsUnderIt) {
    const engine::TextureInfo shadow =
        renderer.Picture(Sprite{"pictures/red-square"}.Shadow(), {32, 32});
    ASSERT_TRUE(shadow.handle);
    // One after another on the same shadow, so that a tint drawn before never shows again.
    const Color32 tints[] = {{41, 23, 31, 102}, {0, 0, 0, 255},       {200, 40, 10, 128},
                             {41, 23, 31, 102}, {255, 255, 255, 255}, {0, 120, 0, 51}};
    for (const Color32 tint : tints) {
        SCOPED_TRACE(testing::Message() << int{tint.r} << "," << int{tint.g} << "," << int{tint.b}
                                        << "," << int{tint.a});
        DrawList list = Frame();
        AddQuad(list, 0, 0, 64, 64, shadow.handle, tint);
        renderer.Draw(list);
        // At the core the mask is whole: the tint at its own opacity over the background.
        const Color32 core = renderer.Pixel(32, 32);
        const auto over = [&](int from, int colour) {
            return from + (colour - from) * tint.a / 255;
        };
        EXPECT_NEAR(core.r, over(BackgroundPixel.r, tint.r), 2);
        EXPECT_NEAR(core.g, over(BackgroundPixel.g, tint.g), 2);
        EXPECT_NEAR(core.b, over(BackgroundPixel.b, tint.b), 2);
        EXPECT_EQ(renderer.Pixel(0, 0), BackgroundPixel) << "beyond the blur, nothing";
    }
}

TEST_F(HeadlessRendererTest, AVectorPictureAskedAtNoSizeHasItsNaturalSize) {
    EXPECT_EQ(renderer.Picture(Sprite{"pictures/wide-flag"}, {0, 0}).size, (glm::ivec2{64, 32}));
    EXPECT_EQ(renderer.Picture(Sprite{"pictures/red-square"}, {0, 0}).size, (glm::ivec2{16, 16}));
}

TEST_F(HeadlessRendererTest, TheLeftOfAPictureIsDrawnOnTheLeft) {
    const TextureHandle flag = renderer.Picture(Sprite{"pictures/wide-flag"}, {64, 32}).handle;
    DrawList list = Frame();
    AddQuad(list, 0, 16, 64, 48, flag);
    renderer.Draw(list);
    EXPECT_EQ(renderer.Pixel(8, 32), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(renderer.Pixel(56, 32), (Color32{255, 255, 0, 255}));
}

TEST_F(HeadlessRendererTest, APngPictureIsLoadedAtItsOwnSize) {
    // The PNG is a screenshot of a plain purple frame.
    {
        headless::HeadlessRenderer small({4, 2}, assets.path());
        DrawList purple;
        purple.clearColor = {0.5f, 0, 0.5f, 1};
        small.Draw(purple);
        ASSERT_TRUE(small.Screenshot(assets.path() / "pictures/purple.png"));
    }
    const engine::TextureInfo info = renderer.Picture(Sprite{"pictures/purple"}, {100, 100});
    ASSERT_TRUE(info.handle);
    EXPECT_EQ(info.size, (glm::ivec2{4, 2}));
    DrawList list = Frame();
    AddQuad(list, 0, 0, 32, 32, info.handle);
    renderer.Draw(list);
    EXPECT_EQ(renderer.Pixel(16, 16), (Color32{128, 0, 128, 255}));
}

TEST_F(HeadlessRendererTest, AMissingPictureLogsOneErrorNamingTheFileAndDrawsNothing) {
    LogCapture log;
    const Sprite missing{"pictures/no-such-picture"};
    EXPECT_FALSE(renderer.Picture(missing, {32, 32}).handle);
    EXPECT_FALSE(renderer.Picture(missing, {64, 64}).handle);
    EXPECT_FALSE(renderer.Picture(missing, {0, 0}).handle);

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::ERROR);
    EXPECT_NE(log.lines[0].message.find("pictures/no-such-picture.svg"), std::string::npos)
        << log.lines[0].message;
    EXPECT_NE(log.lines[0].message.find("pictures/no-such-picture.png"), std::string::npos)
        << log.lines[0].message;
}

TEST_F(HeadlessRendererTest, ABrokenPictureLogsOneErrorNamingTheFile) {
    const struct {
        const char* file;
        const char* content;
    } cases[] = {
        {"broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"},
        {"broken.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
        {"empty.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(std::string("pictures/") + c.file, c.content);
        const Sprite broken{std::string("pictures/") + c.file};
        LogCapture log;
        EXPECT_FALSE(renderer.Picture(broken, {32, 32}).handle);
        EXPECT_FALSE(renderer.Picture(broken, {32, 32}).handle);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].message.find(c.file), std::string::npos) << log.lines[0].message;
    }
}

int LitPixels(headless::HeadlessRenderer& renderer) {
    int lit = 0;
    for (const Color32& pixel : renderer.Pixels()) {
        lit += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
    }
    return lit;
}

// An installed game looks the same wherever it runs: its font comes with its data.
TEST_F(HeadlessRendererTest, TheGamesFontIsTakenFromItsDataFolderBeforeTheSystems) {
    Write("data/fonts/Comfortaa-Regular.ttf", "font");
    Write("data/fonts/Comfortaa-Bold.ttf", "font");
    const sdl::SdlRenderer::Fonts fromData =
        sdl::SdlRenderer::Fonts::Default(assets.path() / "data");
    EXPECT_EQ(fromData.regular, assets.path() / "data/fonts/Comfortaa-Regular.ttf");
    EXPECT_EQ(fromData.bold, assets.path() / "data/fonts/Comfortaa-Bold.ttf");

    const sdl::SdlRenderer::Fonts without =
        sdl::SdlRenderer::Fonts::Default(assets.path() / "none");
    EXPECT_EQ(without.regular, sdl::SdlRenderer::Fonts::Default().regular)
        << "a data folder without the font leaves the system's";
}

TEST_F(HeadlessRendererTest, TextIsAWhiteTextureCachedByTextSizeAndWeight) {
    headless::HeadlessRenderer wide({256, 64}, assets.path());
    const engine::TextureInfo regular = wide.Text("Tandora", 32, false);
    ASSERT_TRUE(regular.handle);
    EXPECT_GT(regular.size.x, 64);
    EXPECT_GE(regular.size.y, 32);
    EXPECT_EQ(wide.Text("Tandora", 32, false).handle, regular.handle);

    const engine::TextureInfo bigger = wide.Text("Tandora", 40, false);
    EXPECT_NE(bigger.handle, regular.handle);
    EXPECT_GT(bigger.size.x, regular.size.x);

    const engine::TextureInfo bold = wide.Text("Tandora", 32, true);
    EXPECT_NE(bold.handle, regular.handle);

    auto litPixelsOf = [&](const engine::TextureInfo& text) {
        DrawList list;
        list.clearColor = {0, 0, 0, 1};
        AddQuad(list, 0, 0, static_cast<float>(text.size.x), static_cast<float>(text.size.y),
                text.handle);
        wide.Draw(list);
        return LitPixels(wide);
    };
    const int regularLit = litPixelsOf(regular);
    EXPECT_GT(regularLit, 50);
    EXPECT_GT(litPixelsOf(bold), regularLit) << "bold strokes are thicker";
}

TEST_F(HeadlessRendererTest, EmptyTextHasTheLineHeightAndNoTexture) {
    const engine::TextureInfo empty = renderer.Text("", 20, false);
    EXPECT_FALSE(empty.handle);
    EXPECT_EQ(empty.size.x, 0);
    EXPECT_GE(empty.size.y, 20);
}

TEST_F(HeadlessRendererTest, OldTextsLeaveTheCacheButNotTheOnesOfTheLastFrame) {
    // Each frame asks again for the texts it shows, as labels do while the canvas is built.
    DrawList list = Frame();
    const engine::TextureInfo shown = renderer.Text("shown", 16, false);
    AddQuad(list, 0, 0, 32, 16, shown.handle);
    auto frame = [&] {
        renderer.Text("shown", 16, false);
        renderer.Draw(list);
    };
    frame();
    const std::size_t limit = sdl::SdlRenderer::TextCacheLimit;
    for (std::size_t i = 0; i < limit + 50; ++i) {
        renderer.Text("label " + std::to_string(i), 16, false);
    }
    EXPECT_EQ(renderer.sdlRenderer().cachedTextCount(), limit + 51)
        << "every text may be in the frame being built, so none can go yet";
    frame();
    frame();
    renderer.Text("one more", 16, false);
    EXPECT_LE(renderer.sdlRenderer().cachedTextCount(), limit);
    EXPECT_EQ(renderer.Text("shown", 16, false).handle, shown.handle)
        << "a text of the last drawn frame stays";
    EXPECT_GT(LitPixels(renderer), 0) << "and is drawn";
}

TEST_F(HeadlessRendererTest, PicturesOfScreensNoLongerShownLeaveTheCacheWithinItsBudget) {
    sdl::SdlRenderer& cache = renderer.sdlRenderer();
    // Room for two 32-pixel pictures.
    cache.setPictureCacheBytes(2 * 32 * 32 * 4);
    const std::string names[] = {"one", "two", "three", "four"};
    for (const std::string& name : names) {
        Write("pictures/" + name + ".svg", RedSquare);
    }
    // Each frame shows one picture, as each screen of a long play shows its own.
    engine::TextureHandle shown;
    for (const std::string& name : names) {
        DrawList list = Frame();
        shown = renderer.Picture(Sprite{"pictures/" + name}, {32, 32}).handle;
        AddQuad(list, 0, 0, 32, 32, shown);
        renderer.Draw(list);
        EXPECT_LE(cache.cachedPictureBytes(), 2u * 32 * 32 * 4) << name;
    }
    EXPECT_EQ(cache.cachedPictureCount(), 2u);
    EXPECT_EQ(renderer.Picture(Sprite{"pictures/four"}, {32, 32}).handle, shown)
        << "the last frame's picture stays";
    EXPECT_EQ(renderer.Pixel(16, 16), (Color32{255, 0, 0, 255}));

    // A picture dropped comes back, drawn as before, when a screen shows it again.
    DrawList again = Frame();
    AddQuad(again, 0, 0, 32, 32, renderer.Picture(Sprite{"pictures/one"}, {32, 32}).handle);
    renderer.Draw(again);
    EXPECT_EQ(renderer.Pixel(16, 16), (Color32{255, 0, 0, 255}));
}

TEST_F(HeadlessRendererTest, APictureNoFrameDrewForHalfASecondOfFramesLeavesTheCacheWithinBudget) {
    sdl::SdlRenderer& cache = renderer.sdlRenderer();
    Write("pictures/closed-screen.svg", RedSquare);
    DrawList closed = Frame();
    AddQuad(closed, 0, 0, 32, 32,
            renderer.Picture(Sprite{"pictures/closed-screen"}, {32, 32}).handle);
    renderer.Draw(closed);
    ASSERT_EQ(cache.cachedPictureCount(), 1u);
    // The next screen draws its own picture every frame; the closed one's is asked for no more.
    std::int64_t frames = 0;
    while (cache.cachedPictureCount() == 2 || frames == 0) {
        DrawList shown = Frame();
        AddQuad(shown, 0, 0, 32, 32,
                renderer.Picture(Sprite{"pictures/red-square"}, {32, 32}).handle);
        renderer.Draw(shown);
        ++frames;
        ASSERT_LE(frames, 2 * sdl::SdlRenderer::PictureKeepFrames)
            << "the closed screen's picture is still kept";
    }
    EXPECT_GE(frames, sdl::SdlRenderer::PictureKeepFrames) << "kept for a moment's flash";
    EXPECT_EQ(cache.cachedPictureCount(), 1u) << "the shown picture stays";
    EXPECT_EQ(renderer.Pixel(16, 16), (Color32{255, 0, 0, 255}));
}

TEST_F(HeadlessRendererTest, APictureLiftedOverItsSilhouetteGetsARasterOfItsOwn) {
    sdl::SdlRenderer& cache = renderer.sdlRenderer();
    const Sprite flag{"pictures/wide-flag"};
    // The picture, its silhouette and its slot's ghost at one size, frame after frame.
    TextureHandle still;
    for (int frame = 0; frame < 6; ++frame) {
        for (int graphic = 0; graphic < 3; ++graphic) {
            still = renderer.Picture(flag, {64, 32}).handle;
        }
        renderer.Draw(Frame());
    }
    ASSERT_EQ(cache.cachedRasterCount(), 1u);
    // Lifted, the picture grows for a few frames and then stays bigger; the others stay.
    const int lifted[] = {70, 76, 82, 88, 88, 88, 88, 88};
    TextureHandle carried;
    for (const int width : lifted) {
        carried = renderer.Picture(flag, {width, width / 2}).handle;
        EXPECT_EQ(renderer.Picture(flag, {64, 32}).handle, still)
            << "the silhouette keeps its raster under a picture lifted to " << width;
        EXPECT_EQ(renderer.Picture(flag, {64, 32}).handle, still) << "and so does the ghost";
        EXPECT_NE(carried, still) << "lifted to " << width;
        // The same picture drawn anew, not another one: only where it shows is drawn again.
        EXPECT_EQ(carried.id, still.id) << "lifted to " << width;
        renderer.Draw(Frame());
    }
    EXPECT_EQ(renderer.Picture(flag, {88, 44}).size, (glm::ivec2{88, 44}))
        << "the lifted picture settles at its own size";
    EXPECT_EQ(cache.cachedRasterCount(), 2u);
    // Put down, it shows the still raster again, and the lifted one goes.
    for (std::int64_t frame = 0; frame < 2 * sdl::SdlRenderer::PictureKeepFrames; ++frame) {
        for (int graphic = 0; graphic < 3; ++graphic) {
            EXPECT_EQ(renderer.Picture(flag, {64, 32}).handle, still);
        }
        renderer.Draw(Frame());
    }
    EXPECT_EQ(cache.cachedRasterCount(), 1u) << "the lifted raster is kept after it was put down";
}

TEST_F(HeadlessRendererTest,
       PicturesAShownScreenHoldsStayWhileItShowsAndWhatIsNotDrawnGoesWhenScreensChange) {
    sdl::SdlRenderer& cache = renderer.sdlRenderer();
    for (const char* name : {"dot", "lock", "pig", "glow"}) {
        Write(std::string("pictures/") + name + ".svg", RedSquare);
    }
    const Sprite dot{"pictures/dot"};
    const Sprite lock{"pictures/lock"};
    const Sprite pig{"pictures/pig"};
    const Sprite glow{"pictures/glow"};
    // A frame as the engine makes it: built, then the held pictures told when they changed,
    // then drawn.
    const auto draw = [&](const std::vector<const Sprite*>& shown,
                          const std::vector<const Sprite*>* held = nullptr,
                          bool screensChanged = false) {
        DrawList list = Frame();
        for (const Sprite* sprite : shown) {
            AddQuad(list, 0, 0, 32, 32, renderer.Picture(*sprite, {32, 32}).handle);
        }
        if (held != nullptr) {
            cache.HoldPictures(*held, screensChanged);
        }
        renderer.Draw(list);
    };
    // The map shows its dot; later its lock for a moment, which it then hides: the lock stays
    // however long the frames do not draw it, even at rest.
    const std::vector<const Sprite*> map = {&dot, &lock};
    draw({&dot}, &map, true);
    draw({&dot});
    draw(map, &map);
    const int made = cache.rasterisationCount();
    draw({&dot}, &map);
    for (std::int64_t frame = 0; frame < 3 * sdl::SdlRenderer::PictureKeepFrames; ++frame) {
        draw({&dot});
    }
    cache.Rest();
    EXPECT_EQ(cache.cachedPictureCount(), 2u) << "the map's hidden lock was let go";
    draw(map);
    EXPECT_EQ(cache.rasterisationCount(), made) << "the lock shown again was made again";

    // The board opens and the map goes in one frame: what that frame and the next do not
    // draw goes, the board's hidden glow too.
    const std::vector<const Sprite*> board = {&pig, &glow};
    draw(board, &board, true);
    EXPECT_EQ(cache.cachedPictureCount(), 2u) << "the map that went keeps its pictures";
    draw({&pig}, &board);
    draw({&pig});
    EXPECT_EQ(cache.cachedPictureCount(), 1u) << "the board's hidden glow stays";
    EXPECT_EQ(renderer.Pixel(16, 16), (Color32{255, 0, 0, 255}));

    // The glow held, hidden, outlasts the frames' keep and a rest while the screens stay.
    draw(board);
    draw({&pig}, &board);
    for (std::int64_t frame = 0; frame < 3 * sdl::SdlRenderer::PictureKeepFrames; ++frame) {
        draw({&pig});
    }
    cache.Rest();
    EXPECT_EQ(cache.cachedPictureCount(), 2u) << "the board's hidden glow was let go";

    // Shown again, a picture let go is drawn as before; a resting screen lets go of what no
    // screen holds and the last frames did not draw.
    draw({&dot});
    EXPECT_EQ(renderer.Pixel(16, 16), (Color32{255, 0, 0, 255}));
    draw({&pig});
    draw({&pig});
    cache.Rest();
    EXPECT_EQ(cache.cachedPictureCount(), 2u) << "the picture of no screen stays while at rest";
}

// ---- Through the engine

class HeadlessRendererEngineTest : public HeadlessRendererTest {
protected:
    HeadlessRendererEngineTest() {
        game.engine().setScreen({64, 64, {0, 0, 64, 64}});
        game.world().CreateObject("camera").AddComponent<engine::Camera>().setBackgroundColor(
            Background);
        engine::SceneObject& canvas = game.world().CreateObject("canvas");
        canvas.AddComponent<engine::Canvas>().Apply({64, 64}, 1.0f);
        engine::SceneObject& picture = game.world().CreateObject("picture", &canvas);
        // The lower-left quarter of the screen, y upwards.
        picture.rect().setAnchors({0, 0}, {0, 0});
        picture.rect().setPivot({0, 0});
        picture.rect().setSizeDelta({32, 32});
        picture.rect().setAnchoredPosition({0, 0});
        image = &picture.AddComponent<engine::Image>();
        image->setSprite(Sprite{"pictures/red-square"});
        game.Step();
    }

    test::TestEngine game;
    engine::Image* image = nullptr;
};

TEST_F(HeadlessRendererEngineTest, AnImageAtTheBottomOfTheCanvasIsDrawnAtTheBottomOfTheScreen) {
    game.engine().Render(renderer);
    EXPECT_EQ(renderer.Pixel(16, 48), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(renderer.Pixel(16, 16), BackgroundPixel);
    EXPECT_EQ(renderer.Pixel(48, 48), BackgroundPixel);
}

TEST_F(HeadlessRendererEngineTest, AnImageTintedAsASilhouetteIsDark) {
    image->setColor({0, 0, 0, 0.8f});
    game.Step();
    game.engine().Render(renderer);
    const Color32 pixel = renderer.Pixel(16, 48);
    EXPECT_LT(pixel.r, 40);
    EXPECT_LT(pixel.g, 40);
    EXPECT_LT(pixel.b, 40);
}

TEST_F(HeadlessRendererEngineTest, FramesAreRasterisedOnlyWhenSomeoneLooks) {
    for (int i = 0; i < 5; ++i) {
        image->setColor({1, 1, 1, 0.6f + 0.1f * static_cast<float>(i)});
        game.Step();
        game.engine().Render(renderer);
    }
    EXPECT_EQ(renderer.rasterisedFrames(), 0);
    EXPECT_EQ(renderer.Pixel(16, 48), (Color32{255, 0, 0, 255}));
    renderer.Pixel(0, 0);
    ASSERT_TRUE(renderer.Screenshot(assets.path() / "frame.png"));
    EXPECT_EQ(renderer.rasterisedFrames(), 1);
    EXPECT_GT(std::filesystem::file_size(assets.path() / "frame.png"), 0u);
}

TEST_F(HeadlessRendererEngineTest, AnImageIsDrawnAsAFilteredCopyOfItsPicture) {
    // Four pixels of four colours, stretched ten times: filtering blends them in between.
    const Color32 corners[4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    sdl::SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(small);
    std::memcpy(small->pixels, corners, sizeof(corners));
    ASSERT_EQ(small->pitch, 8);
    const std::filesystem::path png = assets.path() / "pictures/four.png";
    std::string why;
    ASSERT_TRUE(sdl::PngSurface::Write(*small, png, why)) << why;
    image->setSprite(Sprite{"pictures/four"});
    image->rect().setSizeDelta({20, 20});
    image->rect().setAnchoredPosition({3.5f, 10.25f});
    game.Step();
    game.engine().Render(renderer);
    const std::vector<Color32> drawn = renderer.Pixels();

    // The same picture copied by SDL to the same rectangle, y downwards.
    SDL_Renderer& native = renderer.sdlRenderer().native();
    const sdl::SurfacePtr read = sdl::PngSurface::Read(png, why);
    ASSERT_TRUE(read) << why;
    sdl::TexturePtr texture(SDL_CreateTextureFromSurface(&native, read.get()));
    ASSERT_TRUE(texture);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(&native, BackgroundPixel.r, BackgroundPixel.g, BackgroundPixel.b, 255);
    SDL_RenderClear(&native);
    const SDL_FRect to{3.5f, 64 - 10.25f - 20, 20, 20};
    ASSERT_EQ(SDL_RenderCopyF(&native, texture.get(), nullptr, &to), 0);
    const std::vector<Color32> copied = renderer.sdlRenderer().ReadPixels();

    ASSERT_EQ(drawn.size(), copied.size());
    int different = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        different += drawn[i] == copied[i] ? 0 : 1;
    }
    EXPECT_EQ(different, 0) << "pixels differ from a filtered copy of the picture";
    const Color32 middle = drawn[static_cast<std::size_t>(64 - 10 - 10) * 64 + 13];
    EXPECT_GT(middle.r, 40) << "the four colours blend in the middle";
    EXPECT_GT(middle.g, 40);
    EXPECT_GT(middle.b, 40);
}

}  // namespace
