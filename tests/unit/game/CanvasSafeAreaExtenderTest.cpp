/*
 * Checks that a canvas is scaled by the height of the screen's safe area instead of the whole
 * screen, so that the safe part is always the reference height in canvas units while the canvas
 * still covers every pixel. A test gives the engine a screen and steps a frame; the extender then
 * works out its scale, and the results are read from the scaler, the canvas and its rectangle. The
 * remaining tests cover stored scene settings, the moment of enabling and screens with no usable
 * height.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "support/TestEngine.h"
#include "ui/CanvasSafeAreaExtender.h"

using engine::CanvasScaler;
using engine::Screen;
using UI::CanvasSafeAreaExtender;

namespace {

class CanvasSafeAreaExtenderTest : public ::testing::Test {
protected:
    CanvasSafeAreaExtenderTest() { canvasObject.AddComponent<engine::Canvas>(); }

    // The new screen takes effect on the scaler during the stepped frame, so results are read only
    // after this returns.
    void Show(const Screen& screen) {
        testEngine.engine().setScreen(screen);
        testEngine.Step();
    }

    test::TestEngine testEngine;
    // Created through testEngine, so it must stay declared after it: members are initialised in
    // order of declaration.
    engine::SceneObject& canvasObject = testEngine.world().CreateObject("Canvas");
};

struct ScreenCase {
    const char* device;
    Screen screen;
    float referenceHeight;
    // Pixels per canvas unit: the safe height over the reference height, such as 1062 / 640 =
    // 1.659375.
    float unitPixels;
    // The whole screen in canvas units, unsafe margins included: 2436 / 1.659375 = 1468.02 wide
    // and 1125 / 1.659375 = 677.97 tall.
    engine::Vec2 canvasSize;
    // Insets in canvas units. Safe rectangles start at the bottom left, so a y of 63 is a bottom
    // inset of 63 / 1.659375 = 37.966, and the top gets 1125 - 63 - 1062 = 0.
    float left, right, top, bottom;
};

// The phones and tablets the game is laid out for, one after the other on one canvas, as a
// player who turns the device or moves the game to another screen would see them.
const ScreenCase screenCases[] = {
    {"phone, whole screen safe",
     {1920, 1080, {0, 0, 1920, 1080}},
     640,
     1.6875f,
     {1137.78f, 640},
     0,
     0,
     0,
     0},
    {"phone with side notches",
     {2400, 1080, {80, 0, 2240, 1080}},
     640,
     1.6875f,
     {1422.22f, 640},
     47.407f,
     47.407f,
     0,
     0},
    {"wide phone with notch and home bar",
     {2436, 1125, {132, 63, 2172, 1062}},
     640,
     1.659375f,
     {1468.02f, 677.97f},
     79.548f,
     79.548f,
     0,
     37.966f},
    {"tablet, whole screen safe",
     {2048, 1536, {0, 0, 2048, 1536}},
     640,
     2.4f,
     {853.33f, 640},
     0,
     0,
     0,
     0},
    {"wide phone on a canvas 320 units tall",
     {2436, 1125, {132, 63, 2172, 1062}},
     320,
     3.31875f,
     {734.01f, 338.98f},
     39.774f,
     39.774f,
     0,
     18.983f},
    {"phone turned upright",
     {1080, 2400, {0, 80, 1080, 2240}},
     640,
     3.5f,
     {308.57f, 685.71f},
     0,
     0,
     22.857f,
     22.857f},
};

TEST_F(CanvasSafeAreaExtenderTest, TheSafeAreaIsReferenceHeightUnitsTallOnEveryScreen) {
    auto& scaler = canvasObject.AddComponent<CanvasSafeAreaExtender>();
    const auto& canvas = *canvasObject.GetComponent<engine::Canvas>();
    for (const ScreenCase& c : screenCases) {
        SCOPED_TRACE(c.device);
        // Set before the frame is stepped, so that the new height and the new screen take effect
        // together.
        scaler.setReferenceHeight(c.referenceHeight);
        Show(c.screen);

        EXPECT_NEAR(scaler.scaleFactor(), c.unitPixels, 1e-4f);
        EXPECT_NEAR(canvas.scaleFactor(), c.unitPixels, 1e-4f);
        const engine::Vec2 size = canvasObject.rect().size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f);

        const UI::RectOffsetF insets = scaler.safeArea();
        EXPECT_NEAR(insets.left(), c.left, 0.001f);
        EXPECT_NEAR(insets.right(), c.right, 0.001f);
        EXPECT_NEAR(insets.top(), c.top, 0.001f);
        EXPECT_NEAR(insets.bottom(), c.bottom, 0.001f);
        // With the home bar, 677.97 - 37.97 leaves the 640 units that layouts can count on.
        EXPECT_NEAR(size.y - insets.vertical(), c.referenceHeight, 0.001f);

        // A dragged picture turns pixels into units with this factor.
        EXPECT_NEAR(scaler.referenceResolution().y / static_cast<float>(c.screen.height),
                    c.referenceHeight / c.screen.safeArea.height, 1e-6f);
    }
}

TEST_F(CanvasSafeAreaExtenderTest, TheCanvasCoversTheWholeScreenInPixels) {
    canvasObject.AddComponent<CanvasSafeAreaExtender>();
    Show({2436, 1125, {132, 63, 2172, 1062}});

    engine::Vec3 corners[4];
    canvasObject.rect().GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. They lie at the screen's own
    // corners, outside the safe area.
    EXPECT_NEAR(corners[0].x, 0, 0.01f);
    EXPECT_NEAR(corners[0].y, 0, 0.01f);
    EXPECT_NEAR(corners[2].x, 2436, 0.01f);
    EXPECT_NEAR(corners[2].y, 1125, 0.01f);
}

TEST_F(CanvasSafeAreaExtenderTest, CreatingItReplacesTheScaleSettingsTheSceneStored) {
    // Inside the build bracket the setters act like values read from a scene; the extender's own
    // settings must win by the time it ends.
    testEngine.world().BeginBuild();
    auto& scaler = canvasObject.AddComponent<CanvasSafeAreaExtender>();
    scaler.setUiScaleMode(CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE);
    scaler.setMatchWidthOrHeight(0.25f);
    scaler.setReferenceResolution({1138, 640});
    testEngine.world().EndBuild();

    EXPECT_EQ(scaler.uiScaleMode(), CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    EXPECT_EQ(scaler.screenMatchMode(), CanvasScaler::ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT);
    // At 1 the height alone decides the scale, so the stored width of 1138 has no effect on it.
    EXPECT_EQ(scaler.matchWidthOrHeight(), 1.0f);
    // The stored width stays; only the height follows the safe area.
    EXPECT_EQ(scaler.referenceResolution().x, 1138.0f);
}

TEST_F(CanvasSafeAreaExtenderTest, TheCanvasIsScaledAlreadyWhenItIsEnabled) {
    // Show is not used here because it would step a frame; adding the component must be enough to
    // scale the canvas.
    testEngine.engine().setScreen({2400, 1080, {80, 0, 2240, 1080}});
    auto& scaler = canvasObject.AddComponent<CanvasSafeAreaExtender>();

    EXPECT_NEAR(scaler.scaleFactor(), 1.6875f, 1e-4f);
    EXPECT_NEAR(canvasObject.rect().size().x, 1422.22f, 0.01f);
}

TEST_F(CanvasSafeAreaExtenderTest, AScreenWithoutSafeHeightKeepsTheLastScaleAndReportsNoInsets) {
    auto& scaler = canvasObject.AddComponent<CanvasSafeAreaExtender>();
    // The first screen loses just its safe height, the second has no size at all. Dividing by
    // either height would give a scale of zero or none.
    const Screen screens[] = {{2436, 1125, {132, 63, 2172, 0}}, {0, 0, {0, 0, 0, 0}}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(testing::Message() << "screen " << screen.width << "x" << screen.height);
        // Each case starts from a good screen, so there is a known resolution to keep and non-zero
        // insets to drop.
        Show({2436, 1125, {132, 63, 2172, 1062}});
        const float resolutionBefore = scaler.referenceResolution().y;
        Show(screen);

        EXPECT_EQ(scaler.referenceResolution().y, resolutionBefore);
        EXPECT_TRUE(std::isfinite(scaler.scaleFactor()));
        EXPECT_GT(scaler.scaleFactor(), 0.0f);
        const UI::RectOffsetF insets = scaler.safeArea();
        EXPECT_EQ(insets, UI::RectOffsetF(0, 0, 0, 0));
    }
    // A usable screen afterwards must scale normally again: 1080 / 640 = 1.6875.
    Show({2400, 1080, {80, 0, 2240, 1080}});
    EXPECT_NEAR(scaler.scaleFactor(), 1.6875f, 1e-4f);
}

}  // namespace
