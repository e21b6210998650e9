/*
 * Checks that an element is fitted to the part of the screen that notches and system bars leave
 * free. A test sets a screen in pixels and steps the engine; the extender on the canvas turns the
 * pixel margins into insets in canvas units, and the fitter further down the hierarchy applies
 * them to its own rectangle. Results are read either as world corners, which match pixels here, or
 * as sizes and offsets in canvas units. The later tests cover when a fit is repeated and which
 * scaler is used.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "support/TestEngine.h"
#include "ui/CanvasSafeAreaExtender.h"
#include "ui/SafeAreaFitter.h"

using engine::SceneObject;
using engine::Screen;
using engine::Vec2;
using UI::CanvasSafeAreaExtender;
using UI::SafeAreaFitter;

namespace {

// Width, height and safe area in pixels. The margins are 132 on the left, 2436 - 132 - 2172 = 132
// on the right, 63 at the bottom and 1125 - 63 - 1062 = 0 at the top.
const Screen wideNotched{2436, 1125, {132, 63, 2172, 1062}};

// With the anchors on the parent's corners, sizeDelta is the difference from the parent's size, so
// zero means exactly as large as the parent.
void Stretch(SceneObject& object) {
    object.rect().setAnchors({0, 0}, {1, 1});
    object.rect().setSizeDelta({0, 0});
}

// The reference height is the height of the safe area in canvas units, not that of the whole
// screen. With 640, a safe height of 1062 pixels gives 1062 / 640 = 1.659 pixels per unit.
SceneObject& MakeCanvas(engine::World& world, const char* name, float referenceHeight) {
    SceneObject& canvas = world.CreateObject(name);
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<CanvasSafeAreaExtender>().setReferenceHeight(referenceHeight);
    return canvas;
}

void ExpectVecNear(Vec2 actual, Vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A screen (stretched over the canvas) with its safe-area element, as the level boards have.
class SafeAreaFitterTest : public ::testing::Test {
protected:
    SafeAreaFitterTest() {
        Stretch(menu);
        Stretch(safeArea);
    }

    void Show(const Screen& screen) {
        // The screen has to be set before the step, so that the frame is laid out for the new one.
        testEngine.engine().setScreen(screen);
        testEngine.Step();
    }
    // Adds the fitter to the running scene, which then lays out a frame on the current screen.
    SafeAreaFitter& AddFitter() {
        auto& fitter = safeArea.AddComponent<SafeAreaFitter>();
        testEngine.Step();
        return fitter;
    }

    // The engine must stay the first member: the references below are initialised from its world
    // in declaration order, and each parent has to exist before its child.
    test::TestEngine testEngine;
    SceneObject& canvas = MakeCanvas(testEngine.world(), "Canvas", 640);
    SceneObject& menu = testEngine.world().CreateObject("Menu", &canvas);
    SceneObject& safeArea = testEngine.world().CreateObject("SafeArea", &menu);
};

TEST_F(SafeAreaFitterTest, AFittedElementCoversExactlyTheSafeAreaOfEachScreen) {
    struct Case {
        const char* device;
        Screen screen;
        float left, right, top, bottom;
    };
    // The last four columns are canvas units. For the second phone the scale is 1080 / 640 =
    // 1.6875 pixels per unit, so a margin of 80 pixels becomes 47.407.
    const Case cases[] = {
        {"phone, whole screen safe", {1920, 1080, {0, 0, 1920, 1080}}, 0, 0, 0, 0},
        {"phone with side notches", {2400, 1080, {80, 0, 2240, 1080}}, 47.407f, 47.407f, 0, 0},
        {"wide phone with notch and home bar", wideNotched, 79.548f, 79.548f, 0, 37.966f},
        {"tablet, whole screen safe", {2048, 1536, {0, 0, 2048, 1536}}, 0, 0, 0, 0},
    };
    AddFitter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        Show(c.screen);

        engine::Vec3 corners[4];
        safeArea.rect().GetWorldCorners(corners);
        const engine::Rect& pixels = c.screen.safeArea;
        // Corner 0 is the lower left and corner 2 the upper right, which are the minimum and
        // maximum of the safe area.
        ExpectVecNear(corners[0], pixels.min(), 0.01f);
        ExpectVecNear(corners[2], pixels.max(), 0.01f);

        // The same fit seen in canvas units: the distances between the element's edges and those
        // of its parent must be the insets, and the height left over must be the reference height.
        const engine::Rect inner = safeArea.rect().rectInParent();
        const engine::Rect outer = menu.rect().rect();
        EXPECT_NEAR(inner.height, 640, 0.001f);
        EXPECT_NEAR(inner.x - outer.x, c.left, 0.001f);
        EXPECT_NEAR(outer.xMax() - inner.xMax(), c.right, 0.001f);
        EXPECT_NEAR(outer.yMax() - inner.yMax(), c.top, 0.001f);
        EXPECT_NEAR(inner.y - outer.y, c.bottom, 0.001f);
    }
}

TEST_F(SafeAreaFitterTest, OnAWholeSafeScreenTheElementFillsItsParent) {
    testEngine.engine().setScreen({1920, 1080, {0, 0, 1920, 1080}});
    safeArea.rect().setSizeDelta({-50, 20});
    safeArea.rect().setAnchoredPosition({5, 5});
    // There is no step after this, so the element has to be fitted while the component is being
    // added. The size and position set above would otherwise still be there.
    safeArea.AddComponent<SafeAreaFitter>();

    EXPECT_EQ(safeArea.rect().sizeDelta(), Vec2(0, 0));
    EXPECT_EQ(safeArea.rect().anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(safeArea.rect().size(), menu.rect().size());
}

TEST_F(SafeAreaFitterTest, WithoutAScalerAboveItChangesNothingUntilOneAppears) {
    SceneObject& board = testEngine.world().CreateObject("Board");
    board.rect().setSizeDelta({1000, 600});
    SceneObject& element = testEngine.world().CreateObject("Element", &board);
    element.rect().setSizeDelta({200, 100});
    element.rect().setAnchoredPosition({10, 20});
    // A screen with margins, so that a fit made without a scaler would show in the values checked
    // below.
    testEngine.engine().setScreen(wideNotched);
    element.AddComponent<SafeAreaFitter>();
    testEngine.Step();
    // Resizing gives the fitter another occasion to act during layout; the new size must still
    // survive.
    element.rect().setSizeDelta({300, 100});
    testEngine.Step();

    EXPECT_EQ(element.rect().anchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(element.rect().anchorMax(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(element.rect().sizeDelta(), Vec2(300, 100));
    EXPECT_EQ(element.rect().anchoredPosition(), Vec2(10, 20));

    board.AddComponent<engine::Canvas>();
    board.AddComponent<CanvasSafeAreaExtender>();
    // The resize triggers the layout pass in which the fitter looks for a scaler again and finds
    // the one just added.
    element.rect().setSizeDelta({400, 100});
    testEngine.Step();

    EXPECT_EQ(element.rect().anchorMin(), Vec2(0, 0));
    EXPECT_EQ(element.rect().anchorMax(), Vec2(1, 1));
    // Both side insets are taken off the width: 2 · 79.548 = 159.096. The only vertical inset is
    // at the bottom, so the centre moves up by half of it, 37.966 / 2 = 18.983.
    ExpectVecNear(element.rect().sizeDelta(), {-159.096f, -37.966f}, 0.001f);
    ExpectVecNear(element.rect().anchoredPosition(), {0, 18.983f}, 0.001f);
}

TEST_F(SafeAreaFitterTest, ItFitsAgainOnlyWhenTheInsetsChangeBeyondTheTolerance) {
    auto& fitter = AddFitter();
    Show(wideNotched);
    const Vec2 fitted = safeArea.rect().sizeDelta();
    // Kept for the case with the tiny move, which must prove that the inset really changed.
    const float leftBefore = canvas.GetComponent<CanvasSafeAreaExtender>()->safeArea().left();

    struct Case {
        const char* what;
        std::function<void()> change;
        bool fitsAgain;
    };
    // The cases run on one scene and build on each other. The one that fits again comes last,
    // because it replaces the insets the earlier ones are compared with.
    const Case cases[] = {
        {"the element is resized on the same screen", [] {}, false},
        {"the safe area moves by less than a millionth",
         [&] {
             testEngine.engine().setScreen({2436, 1125, {132.00005f, 63, 2172, 1062}});
             const float left = canvas.GetComponent<CanvasSafeAreaExtender>()->safeArea().left();
             ASSERT_NE(left, leftBefore);
         },
         false},
        {"the fitter is disabled and enabled again",
         [&] {
             fitter.setEnabled(false);
             fitter.setEnabled(true);
         },
         false},
        {"the safe area moves by a pixel",
         [&] {
             testEngine.engine().setScreen({2436, 1125, {133, 63, 2172, 1062}});
         },
         true},
    };
    // The width grows with each case, so that setting the size is a real change that layout
    // reports.
    float resizedWidth = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Someone else resizes the element, which the layout pass reports to the fitter.
        const Vec2 resized{++resizedWidth, 34};
        safeArea.rect().setSizeDelta(resized);
        c.change();
        testEngine.Step();

        if (c.fitsAgain) {
            // Moving the safe area by a pixel makes the left margin 133 and the right one 131.
            // Their sum is still 264, so the width equals the first fit although the insets
            // differ.
            ExpectVecNear(safeArea.rect().sizeDelta(), fitted, 0.001f);
        } else {
            EXPECT_EQ(safeArea.rect().sizeDelta(), resized);
        }
    }
}

TEST_F(SafeAreaFitterTest, ANotchThatTurnsToTheOtherSideMovesTheElementWithIt) {
    AddFitter();
    // All 120 pixels of margin are on the left here and on the right after the turn. The fitted
    // size is the same both times, so a check of sizes alone would miss the change.
    Show({2400, 1080, {120, 0, 2280, 1080}});
    testEngine.Steps(3);
    const Vec2 size = safeArea.rect().size();
    // The device turns half round: the screen and the safe area keep their sizes.
    Show({2400, 1080, {0, 0, 2280, 1080}});

    engine::Vec3 corners[4];
    safeArea.rect().GetWorldCorners(corners);
    ExpectVecNear(corners[0], {0, 0}, 0.01f);
    ExpectVecNear(corners[2], {2280, 1080}, 0.01f);
    EXPECT_EQ(safeArea.rect().size(), size);
}

TEST_F(SafeAreaFitterTest, ItLooksForAScalerAgainOnceItsOwnIsDestroyed) {
    SceneObject& other = MakeCanvas(testEngine.world(), "OtherCanvas", 320);
    AddFitter();
    Show(wideNotched);
    const Vec2 fittedOnFirst = safeArea.rect().sizeDelta();
    // Moved to another canvas, it keeps the scaler it found while that one lives.
    safeArea.SetParent(&other);
    testEngine.Step();
    EXPECT_EQ(safeArea.rect().sizeDelta(), fittedOnFirst);

    // The element was moved out from under this canvas above, and it is the only one of the
    // fixture's objects used from here on.
    testEngine.world().Destroy(canvas);
    safeArea.rect().setSizeDelta({12, 34});
    testEngine.Step();

    // The other canvas has half the reference height, so a unit covers twice as many pixels, 1062
    // / 320 = 3.319, and the insets are half as large: 132 / 3.319 = 39.774.
    ExpectVecNear(safeArea.rect().sizeDelta(), {-2 * 39.774f, -18.983f}, 0.001f);
    engine::Vec3 corners[4];
    safeArea.rect().GetWorldCorners(corners);
    ExpectVecNear(corners[0], wideNotched.safeArea.min(), 0.01f);
    ExpectVecNear(corners[2], wideNotched.safeArea.max(), 0.01f);
}

}  // namespace
