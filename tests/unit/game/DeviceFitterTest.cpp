/*
 * Checks a component that stretches an element over its parent and gives it one of two sizes and
 * positions, chosen by the parent's width-to-height ratio. Most tests first place the element
 * wrongly on purpose, then trigger something and compare: a changed placement means a fit ran, the
 * unchanged one means it did not. Fits happen at once when the component is added or enabled or a
 * setting changes, so many checks need no frame step, while a change of screen is followed by one
 * step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "support/TestEngine.h"
#include "ui/CanvasSafeAreaExtender.h"
#include "ui/DeviceFitter.h"

using engine::SceneObject;
using engine::Vec2;
using UI::DeviceFitter;

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, which absorbs rounding in sizes derived
// from the parent's size and sizeDelta.
void ExpectVec(Vec2 actual, Vec2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

// What the fitter drives, to tell whether it touched the element.
struct Placement {
    Vec2 anchorMin, anchorMax, sizeDelta, anchoredPosition;
    // Compares all four vectors, so a single EXPECT_EQ covers everything a fit may write.
    bool operator==(const Placement&) const = default;
};

Placement PlacementOf(const SceneObject& object) {
    const engine::ElementRect& r = object.rect();
    return {r.anchorMin(), r.anchorMax(), r.sizeDelta(), r.anchoredPosition()};
}

// The ratios lie on either side of the default threshold of 1.6: 1024 / 768 is about 1.33, a
// tablet, and 1138 / 640 about 1.78, a phone.
const Vec2 tabletShape{1024, 768};
const Vec2 phoneShape{1138, 640};
// An element someone else placed, which a fit would overwrite.
const Placement untouched{{0.5f, 0.5f}, {0.5f, 0.5f}, {12, 34}, {5, 6}};

class DeviceFitterTest : public ::testing::Test {
protected:
    SceneObject& MakeParent(const char* name, Vec2 size) {
        SceneObject& parent = testEngine.world().CreateObject(name);
        parent.rect().setSizeDelta(size);
        return parent;
    }
    static void Misplace(SceneObject& object) {
        object.rect().setAnchors(untouched.anchorMin, untouched.anchorMax);
        object.rect().setSizeDelta(untouched.sizeDelta);
        object.rect().setAnchoredPosition(untouched.anchoredPosition);
    }
    SceneObject& MakeFitted(SceneObject* parent) {
        SceneObject& element = testEngine.world().CreateObject("Panel", parent);
        // Has to come before AddComponent, which fits the element immediately when it can.
        // Misplacing it afterwards would overwrite that fit.
        Misplace(element);
        element.AddComponent<DeviceFitter>();
        return element;
    }

    test::TestEngine testEngine;
};

TEST_F(DeviceFitterTest, TheParentsShapePicksTheTabletOrThePhoneValues) {
    struct Case {
        const char* shape;
        Vec2 parentSize;
        Vec2 size, sizeDelta, anchoredPosition;
    };
    // With anchors stretched from 0 to 1, size is the parent's size plus sizeDelta, so sizeDelta
    // is the wanted size minus the parent's: 852 - 1024 = -172 and 640 - 768 = -128. A ratio equal
    // to the threshold counts as a phone. A parent with only one side at zero is still fitted, as
    // a phone without height and as a tablet without width.
    const Case cases[] = {
        {"tablet 4:3", tabletShape, {852, 640}, {-172, -128}, {0, 0}},
        {"phone 16:9", phoneShape, {1065, 800}, {-73, 160}, {-15, -15}},
        {"exactly the threshold ratio 1.6", {1024, 640}, {1065, 800}, {41, 160}, {-15, -15}},
        {"no height but some width", {100, 0}, {1065, 800}, {965, 800}, {-15, -15}},
        {"no width but some height", {0, 100}, {852, 640}, {852, 540}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        SceneObject& element = MakeFitted(&MakeParent("Screen", c.parentSize));

        EXPECT_EQ(element.rect().anchorMin(), Vec2(0, 0));
        EXPECT_EQ(element.rect().anchorMax(), Vec2(1, 1));
        ExpectVec(element.rect().size(), c.size);
        ExpectVec(element.rect().sizeDelta(), c.sizeDelta);
        ExpectVec(element.rect().anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(DeviceFitterTest, AParentWithoutSizeOrNoParentLeavesTheElementUntouched) {
    SceneObject& inEmptyParent = MakeFitted(&MakeParent("Empty", {0, 0}));
    SceneObject& atRoot = MakeFitted(nullptr);
    // Gives the fitter two frames in which it could still touch the elements, beyond the attempt
    // made when it was added.
    testEngine.Steps(2);

    EXPECT_EQ(PlacementOf(inEmptyParent), untouched);
    EXPECT_EQ(PlacementOf(atRoot), untouched);
    EXPECT_EQ(atRoot.GetComponent<DeviceFitter>()->GetParentSize(), Vec2(0, 0));
}

TEST_F(DeviceFitterTest, TurningTheScreenRefitsWithinAFrame) {
    SceneObject& canvas = testEngine.world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<UI::CanvasSafeAreaExtender>();
    testEngine.engine().setScreen({2048, 1536, {0, 0, 2048, 1536}});
    // Lets the canvas take on the new screen before the element is created, because the check
    // right after creation already expects the tablet size.
    testEngine.Step();
    SceneObject& element = MakeFitted(&canvas);
    ExpectVec(element.rect().size(), {852, 640});
    testEngine.Step();

    // A wide screen with insets. The whole screen (2436 / 1125, about 2.17) and the inner area
    // (2172 / 1062, about 2.05) are both above 1.6, so the phone values apply.
    testEngine.engine().setScreen({2436, 1125, {132, 63, 2172, 1062}});
    testEngine.Step();
    ExpectVec(element.rect().size(), {1065, 800});
    ExpectVec(element.rect().anchoredPosition(), {-15, -15});

    testEngine.engine().setScreen({2048, 1536, {0, 0, 2048, 1536}});
    testEngine.Step();
    ExpectVec(element.rect().size(), {852, 640});
    ExpectVec(element.rect().anchoredPosition(), {0, 0});
}

TEST_F(DeviceFitterTest, MovingToAnotherParentMeasuresTheNewParent) {
    // While disabled, the fitter does not act on the move, so enabling it again has to measure the
    // current parent and not reuse the phone's size.
    for (const bool enabledWhileMoved : {true, false}) {
        SCOPED_TRACE(enabledWhileMoved ? "moved while enabled" : "moved while disabled");
        SceneObject& phone = MakeParent("Phone", phoneShape);
        SceneObject& tablet = MakeParent("Tablet", tabletShape);
        SceneObject& element = MakeFitted(&phone);
        auto& fitter = *element.GetComponent<DeviceFitter>();
        testEngine.Step();

        fitter.setEnabled(enabledWhileMoved);
        element.SetParent(&tablet);
        fitter.setEnabled(true);
        testEngine.Step();

        ExpectVec(fitter.GetParentSize(), tabletShape);
        ExpectVec(element.rect().size(), {852, 640});
        ExpectVec(element.rect().anchoredPosition(), {0, 0});
    }
}

TEST_F(DeviceFitterTest, ChangingASettingRefitsAtOnceUnlessItMovesLessThanAHundredThousandth) {
    struct Case {
        const char* setting;
        Vec2 parentSize;
        // Member function pointers fit these std::function types, with the fitter passed as the
        // first argument.
        std::function<void(DeviceFitter&, Vec2)> set;
        std::function<Vec2(const DeviceFitter&)> get;
        // Where the element ends up for a setting of v.
        std::function<Placement(Vec2 v)> fitted;
    };
    const Vec2 stretchMin{0, 0}, stretchMax{1, 1};
    const Case cases[] = {
        {"tabSize", tabletShape, &DeviceFitter::setTabSize, &DeviceFitter::tabSize,
         [&](Vec2 v) {
             // A setting of (8, 6) gives a sizeDelta of (-1016, -762), while the position stays at
             // the tablet default.
             return Placement{stretchMin, stretchMax, v - tabletShape, {0, 0}};
         }},
        {"tabPosition", tabletShape, &DeviceFitter::setTabPosition, &DeviceFitter::tabPosition,
         [&](Vec2 v) {
             return Placement{stretchMin, stretchMax, Vec2(852, 640) - tabletShape, v};
         }},
        {"phoneSize", phoneShape, &DeviceFitter::setPhoneSize, &DeviceFitter::phoneSize,
         [&](Vec2 v) {
             return Placement{stretchMin, stretchMax, v - phoneShape, {-15, -15}};
         }},
        {"phonePosition", phoneShape, &DeviceFitter::setPhonePosition, &DeviceFitter::phonePosition,
         [&](Vec2 v) {
             return Placement{stretchMin, stretchMax, Vec2(1065, 800) - phoneShape, v};
         }},
    };
    // Small values, so that a step of a few millionths is representable.
    const Vec2 base{8, 6};
    // The steps lie on either side of 0.00001. Floats near 8 are about 0.000001 apart, so both
    // survive the addition; near 852 the spacing is about 0.00006 and they would be lost.
    const Vec2 near = base + Vec2(0.000005f, 0);
    const Vec2 far = base + Vec2(0.00002f, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        SceneObject& element = MakeFitted(&MakeParent("Screen", c.parentSize));
        auto& fitter = *element.GetComponent<DeviceFitter>();
        c.set(fitter, base);
        EXPECT_EQ(PlacementOf(element), c.fitted(base));

        // Undoes the fit just made, so that a refit caused by the next setter would be visible.
        Misplace(element);
        c.set(fitter, near);
        // A step that is too small is not stored either, so the later one is measured against the
        // base value and not against this one.
        EXPECT_EQ(c.get(fitter), base);
        EXPECT_EQ(PlacementOf(element), untouched);

        c.set(fitter, far);
        EXPECT_EQ(c.get(fitter), far);
        EXPECT_EQ(PlacementOf(element), c.fitted(far));
    }
}

TEST_F(DeviceFitterTest, ChangingTheRatioRefitsUnlessItIsTheSameValue) {
    SceneObject& element = MakeFitted(&MakeParent("Screen", tabletShape));
    auto& fitter = *element.GetComponent<DeviceFitter>();

    Misplace(element);
    // 1.6 is the ratio the fitter already has, so the misplaced element must stay as it is.
    fitter.setRatio(1.6f);
    EXPECT_EQ(PlacementOf(element), untouched);

    // The very next float is another ratio: the element is fitted again (still a tablet).
    fitter.setRatio(std::nextafter(1.6f, 2.0f));
    EXPECT_EQ(PlacementOf(element), (Placement{{0, 0}, {1, 1}, {-172, -128}, {0, 0}}));

    // 4:3 is at least 1.25: now a phone.
    fitter.setRatio(1.25f);
    ExpectVec(element.rect().size(), {1065, 800});
    EXPECT_EQ(fitter.ratio(), 1.25f);
}

TEST_F(DeviceFitterTest, AnInactiveOrDisabledFitterDoesNotRefitUntilItIsEnabledAgain) {
    struct Case {
        const char* how;
        std::function<void(SceneObject& parent, SceneObject& element, bool on)> switchTo;
    };
    const Case cases[] = {
        {"fitter disabled", [](SceneObject&, SceneObject& element,
                               bool on) { element.GetComponent<DeviceFitter>()->setEnabled(on); }},
        {"element inactive",
         [](SceneObject&, SceneObject& element, bool on) { element.SetActive(on); }},
        {"parent inactive",
         [](SceneObject& parent, SceneObject&, bool on) { parent.SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SceneObject& parent = MakeParent("Screen", tabletShape);
        SceneObject& element = MakeFitted(&parent);
        auto& fitter = *element.GetComponent<DeviceFitter>();
        c.switchTo(parent, element, false);

        Misplace(element);
        // Changes made while switched off are kept but not applied. The size set here is the one
        // expected once the fitter is on again.
        fitter.setTabSize({400, 300});
        // At 1.0 this 4:3 parent would count as a phone. Going back to 1.6 restores the tablet
        // choice, and neither change may move the element in the meantime.
        fitter.setRatio(1.0f);
        fitter.setRatio(1.6f);
        // 1200 by 900 is still 4:3, so the parent's new size does not alter which values are
        // picked.
        parent.rect().setSizeDelta({1200, 900});
        testEngine.Step();
        EXPECT_EQ(PlacementOf(element), untouched);

        c.switchTo(parent, element, true);
        // Checked without a step: switching back on fits the element by itself, whether the
        // fitter, the element or the parent was off.
        ExpectVec(element.rect().size(), {400, 300});
    }
}

}  // namespace
