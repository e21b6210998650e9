// What the player sees of the map's path, of a screen fitted to a notched display, of canvases
// stacked by their sort order and of a silhouette, rasterised by the headless renderer: pixel
// facts at points inside and outside each shape, which a fault in the mesh, the canvas scale,
// the y flip, the safe-area insets, the drawing order or the tint would change. Every frame is
// also written to the test temporary folder as a PNG.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/CanvasScene.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "ui/CanvasSafeAreaExtender.h"
#include "ui/SafeAreaFitter.h"
#include "ui/UISplineRenderer.h"

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::SceneObject;
using engine::Screen;
using engine::Vec2;

namespace {

const Color Background{0.15f, 0.3f, 0.5f, 1};

// Each channel within `tolerance` of the expected one (edges and filtering blur the last bits).
testing::AssertionResult Near(Color32 actual, Color expected, int tolerance = 3) {
    const Color32 want = engine::ToColor32(expected);
    const auto close = [tolerance](int a, int b) {
        return a - b <= tolerance && b - a <= tolerance;
    };
    if (close(actual.r, want.r) && close(actual.g, want.g) && close(actual.b, want.b)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
           << ") instead of (" << int{want.r} << ", " << int{want.g} << ", " << int{want.b} << ")";
}

// A headless screen of its own: the test engine on `screen`, a camera clearing to Background,
// and a renderer of the screen's size that writes each looked-at frame as a PNG.
class CanvasScreenshotTest : public ::testing::Test {
protected:
    void Open(const Screen& screen) {
        game.engine().setScreen(screen);
        game.world().CreateObject("Camera").AddComponent<engine::Camera>().setBackgroundColor(
            Background);
        renderer = std::make_unique<headless::HeadlessRenderer>(
            glm::ivec2{screen.width, screen.height}, assets.path());
    }
    // Steps a frame, draws it and saves it as canvas-`name`.png.
    void Shoot(const std::string& name) {
        game.Step();
        game.engine().Render(*renderer);
        const std::string file = testing::TempDir() + "canvas-" + name + ".png";
        ASSERT_TRUE(renderer->Screenshot(file)) << file;
    }
    // The pixel at window point p (y downwards).
    Color32 At(Vec2 p) { return renderer->Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

    test::TestEngine game;
    test::TempDir assets;
    std::unique_ptr<headless::HeadlessRenderer> renderer;
};

// ---- The map's path

const Color Path{0.95f, 0.55f, 0.1f, 1};

// A zigzag of six points in canvas units: every inner point has neighbours at the same height on
// both sides, so the curve leaves it level, and the three inner stretches are point-symmetric
// about their middles, so the curve passes through the middle of their chords.
const std::vector<Vec2> Zigzag{{40, 110},  {152, 250}, {264, 110},
                               {376, 250}, {488, 110}, {600, 250}};

// A point of the drawn curve and how many stretches along the line it lies.
struct Probe {
    float along;
    Vec2 point;
};

std::vector<Probe> PathProbes() {
    std::vector<Probe> probes;
    for (int i = 1; i <= 4; ++i) {
        probes.push_back({static_cast<float>(i), Zigzag[i]});
    }
    for (int i = 1; i <= 3; ++i) {
        probes.push_back({i + 0.5f, (Zigzag[i] + Zigzag[i + 1]) * 0.5f});
    }
    return probes;
}

class PathScreenshotTest : public CanvasScreenshotTest {
protected:
    PathScreenshotTest() {
        // Two pixels per canvas unit, so that widths and positions go through the canvas scale.
        Open({1280, 720, Rect{0, 0, 1280, 720}});
        canvas = std::make_unique<test::CanvasScene>(game, 2.0f);
        SceneObject& object = canvas->Element("Path", canvas->root(), Rect{0, 0, 640, 360});
        // Local space = canvas space: the path's points are the canvas points above.
        object.rect().setPivot({0, 0});
        object.rect().setAnchoredPosition({0, 0});
        spline = &object.AddComponent<UI::UISplineRenderer>();
        spline->setColor(Path);
        spline->setWidth(10);
        spline->setPositions(std::make_shared<std::vector<Vec2>>(Zigzag));
    }
    Color32 AtCanvas(Vec2 canvasPoint) { return At(canvas->WindowPoint(canvasPoint)); }

    std::unique_ptr<test::CanvasScene> canvas;
    UI::UISplineRenderer* spline = nullptr;
};

TEST_F(PathScreenshotTest, ThePathIsDrawnUpToItsProgressAndNotBeyond) {
    // Probes closer to the cut than this may fall on its square end.
    constexpr float Margin = 0.2f;
    for (const float progress : {0.0f, 1.25f, 2.25f, 2.75f, 5.0f, 9.0f}) {
        SCOPED_TRACE(testing::Message() << "progress " << progress);
        spline->setProgress(progress);
        Shoot("path-progress-" + std::to_string(static_cast<int>(progress * 100)));
        for (const Probe& probe : PathProbes()) {
            SCOPED_TRACE(testing::Message() << "point " << probe.along << " stretches along");
            if (probe.along <= progress - Margin) {
                EXPECT_TRUE(Near(AtCanvas(probe.point), Path));
            } else if (probe.along >= progress + Margin) {
                EXPECT_TRUE(Near(AtCanvas(probe.point), Background));
            }
        }
    }
}

TEST_F(PathScreenshotTest, TheWholePathIsASmoothCurveOfItsWidthThroughItsPoints) {
    spline->setProgress(5);
    Shoot("path-whole");
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        const Vec2 p = Zigzag[i];
        // Level through the point (its neighbours are at one height), 10 units wide.
        EXPECT_TRUE(Near(AtCanvas(p + Vec2{-12, 0}), Path));
        EXPECT_TRUE(Near(AtCanvas(p + Vec2{12, 0}), Path));
        EXPECT_TRUE(Near(AtCanvas(p + Vec2{0, 3.5f}), Path));
        EXPECT_TRUE(Near(AtCanvas(p + Vec2{0, -3.5f}), Path));
        EXPECT_TRUE(Near(AtCanvas(p + Vec2{0, 8}), Background));
        EXPECT_TRUE(Near(AtCanvas(p + Vec2{0, -8}), Background));
    }
    // A straight line between the points would cover a quarter of the way along each chord; the
    // curve, leaving each point level, passes more than 11 units away from it.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(testing::Message() << "stretch " << i);
        EXPECT_TRUE(Near(AtCanvas(Zigzag[i] + (Zigzag[i + 1] - Zigzag[i]) * 0.25f), Background));
        EXPECT_TRUE(Near(AtCanvas(Zigzag[i] + (Zigzag[i + 1] - Zigzag[i]) * 0.75f), Background));
    }
}

// ---- A screen fitted to the safe area

const Color Backdrop{0.3f, 0.75f, 0.4f, 1};
const Color Fitted{0.95f, 0.9f, 0.6f, 1};
const Color Marker{0.8f, 0.1f, 0.3f, 1};

SceneObject& Stretched(engine::World& world, const char* name, SceneObject& parent, Color color) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.rect().setAnchors({0, 0}, {1, 1});
    object.rect().setSizeDelta({0, 0});
    object.AddComponent<engine::Image>().setColor(color);
    return object;
}

TEST_F(CanvasScreenshotTest, AFittedScreenCoversTheSafeAreaAndLeavesTheNotchMarginsToTheBackdrop) {
    struct Case {
        const char* device;
        Screen screen;
    };
    // Safe areas are y-up pixel rectangles.
    const Case cases[] = {
        {"wide phone with a notch and a home bar", {2436, 1125, Rect{132, 63, 2172, 1062}}},
        {"phone with side notches", {2400, 1080, Rect{80, 0, 2240, 1080}}},
        {"tablet with a status bar", {2048, 1536, Rect{0, 0, 2048, 1476}}},
    };
    Open(cases[0].screen);
    engine::World& world = game.world();
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<UI::CanvasSafeAreaExtender>().setReferenceHeight(640);
    // The screen is stretched over the whole canvas, as the game's screens are, and shows its
    // backdrop wherever its safe-area child does not cover it.
    SceneObject& menu = Stretched(world, "Menu", canvas, Backdrop);
    SceneObject& safeArea = Stretched(world, "SafeArea", menu, Fitted);
    safeArea.AddComponent<UI::SafeAreaFitter>();
    // A button-sized square in the safe area's top-right corner, where a notch would hide it.
    SceneObject& corner = world.CreateObject("Corner", &safeArea);
    corner.rect().setAnchors({1, 1}, {1, 1});
    corner.rect().setPivot({1, 1});
    corner.rect().setSizeDelta({40, 40});
    corner.AddComponent<engine::Image>().setColor(Marker);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        game.engine().setScreen(c.screen);
        renderer->Resize({c.screen.width, c.screen.height});
        Shoot(std::string("safe-area-") + std::to_string(c.screen.width) + "x" +
              std::to_string(c.screen.height));

        // The safe area in window pixels, y downwards.
        const Rect& safe = c.screen.safeArea;
        const float height = static_cast<float>(c.screen.height);
        const float left = safe.x;
        const float right = safe.xMax();
        const float top = height - safe.yMax();
        const float bottom = height - safe.y;
        const Vec2 middle{(left + right) / 2, (top + bottom) / 2};
        constexpr float In = 4;
        EXPECT_TRUE(Near(At(middle), Fitted));
        EXPECT_TRUE(Near(At({left + In, middle.y}), Fitted)) << "left edge";
        EXPECT_TRUE(Near(At({right - In, middle.y}), Fitted)) << "right edge";
        EXPECT_TRUE(Near(At({middle.x, top + In}), Fitted)) << "top edge";
        EXPECT_TRUE(Near(At({middle.x, bottom - In}), Fitted)) << "bottom edge";
        // The corner square is 40 of the 640 units of the safe area's height.
        const float side = (bottom - top) * 40 / 640;
        EXPECT_TRUE(Near(At({right - In, top + In}), Marker)) << "corner";
        EXPECT_TRUE(Near(At({right - side + In, top + side - In}), Marker)) << "corner";
        EXPECT_TRUE(Near(At({right - side - In, top + side + In}), Fitted)) << "beside the corner";

        // Every margin the screen has shows the backdrop.
        if (left > 2 * In) {
            EXPECT_TRUE(Near(At({left - In, middle.y}), Backdrop)) << "left margin";
            EXPECT_TRUE(Near(At({In, top + In}), Backdrop)) << "left margin";
        }
        if (c.screen.width - right > 2 * In) {
            EXPECT_TRUE(Near(At({right + In, middle.y}), Backdrop)) << "right margin";
            EXPECT_TRUE(Near(At({right + In, top + In}), Backdrop)) << "right of the corner";
        }
        if (top > 2 * In) {
            EXPECT_TRUE(Near(At({middle.x, top - In}), Backdrop)) << "top margin";
            EXPECT_TRUE(Near(At({right - In, top - In}), Backdrop)) << "above the corner";
        }
        if (height - bottom > 2 * In) {
            EXPECT_TRUE(Near(At({middle.x, bottom + In}), Backdrop)) << "bottom margin";
        }
    }
}

// ---- Canvases in their sort order

TEST_F(CanvasScreenshotTest, ACanvasWithAHigherSortOrderDrawsOnTopAndEqualOnesInSceneOrder) {
    const Color colors[3] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.2f, 0.3f, 0.9f, 1}};
    struct Case {
        int sortOrders[3];
        // The colour on top where the first two, all three and the last two overlap.
        int onTop[3];
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 2}}, {{2, 1, 0}, {0, 0, 1}}, {{1, 0, 1}, {0, 2, 2}},
        {{0, 1, 0}, {1, 1, 1}}, {{0, 2, 1}, {1, 1, 1}},
    };
    Open({500, 100, Rect{0, 0, 500, 100}});
    std::vector<std::unique_ptr<test::CanvasScene>> canvases;
    for (int i = 0; i < 3; ++i) {
        canvases.push_back(
            std::make_unique<test::CanvasScene>(game, 1.0f, "Canvas" + std::to_string(i)));
        canvases.back()->Box("Box", Rect{100.0f * static_cast<float>(i), 0, 300, 100}, colors[i]);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sort orders " << c.sortOrders[0] << ", "
                                        << c.sortOrders[1] << ", " << c.sortOrders[2]);
        for (int i = 0; i < 3; ++i) {
            canvases[i]->root().GetComponent<engine::Canvas>()->setSortOrder(c.sortOrders[i]);
        }
        Shoot("sort-order");
        EXPECT_TRUE(Near(At({150, 50}), colors[c.onTop[0]]));
        EXPECT_TRUE(Near(At({250, 50}), colors[c.onTop[1]]));
        EXPECT_TRUE(Near(At({350, 50}), colors[c.onTop[2]]));
    }
}

// ---- A silhouette

// A red disc with a transparent surround, as the game's pictures have.
constexpr const char* Disc = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">)"
                             R"(<circle cx="16" cy="16" r="13" fill="#e8402a"/></svg>)";
const Color Cream{0.96f, 0.92f, 0.76f, 1};

TEST_F(CanvasScreenshotTest, APictureTintedAsASilhouetteIsDarkInsideItsShapeOnly) {
    std::ofstream(assets.path() / "disc.svg") << Disc;
    Open({400, 200, Rect{0, 0, 400, 200}});
    test::CanvasScene canvas(game);
    canvas.Box("Backdrop", Rect{0, 0, 400, 200}, Cream);
    SceneObject& picture = canvas.Box("Picture", Rect{20, 20, 160, 160});
    picture.GetComponent<engine::Image>()->setSprite(engine::Sprite{"disc"});
    SceneObject& silhouette = canvas.Box("Silhouette", Rect{220, 20, 160, 160}, {0, 0, 0, 0.8f});
    silhouette.GetComponent<engine::Image>()->setSprite(engine::Sprite{"disc"});
    Shoot("silhouette");

    const auto at = [&](Vec2 canvasPoint) { return At(canvas.WindowPoint(canvasPoint)); };
    // The disc's radius is 13/32 of the 160-unit element: 65 units.
    for (const Vec2 offset : {Vec2{0, 0}, Vec2{50, 0}, Vec2{0, -50}, Vec2{-35, 35}}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset.x << ", " << offset.y);
        EXPECT_TRUE(Near(at(Vec2{100, 100} + offset), Color{0.91f, 0.25f, 0.165f, 1}))
            << "the untinted picture keeps its colour";
        // Black at 80 % over the cream: dark, and still a little warm, not pure black.
        EXPECT_TRUE(Near(at(Vec2{300, 100} + offset), Cream * 0.2f)) << "the silhouette is dark";
    }
    // Outside the disc but inside the element, the picture is transparent, tinted or not.
    for (const Vec2 corner : {Vec2{8, 8}, Vec2{152, 152}, Vec2{8, 152}, Vec2{152, 8}}) {
        SCOPED_TRACE(testing::Message() << "corner " << corner.x << ", " << corner.y);
        EXPECT_TRUE(Near(at(Vec2{20, 20} + corner), Cream));
        EXPECT_TRUE(Near(at(Vec2{220, 20} + corner), Cream));
    }
}

}  // namespace
