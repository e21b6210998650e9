/*
 * Checks an element's placement properties, then the tweens that move, scale and recolour things
 * over time. The fixture builds a small scene, a board holding one element and one picture, and a
 * screen component on the board runs the tweens as routines. Tests that hold for any tween loop
 * over a table giving each kind a maker, a reader and an end value, so one body covers them all.
 * Time passes only when a test steps the engine, so whatever is read between starting a routine
 * and the first step was written by the start call itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "support/TestEngine.h"
#include "utility/GameElement.h"
#include "utility/GameElementExtension.h"
#include "utility/ImageExtension.h"

using Utility::ImageExtension;

namespace {

// The screen that runs tweens of elements it owns, as the level board does.
class Screen : public engine::Component {};

// Compares side by side, so a failure names the one that differs, and allows the few rounding
// steps of a float comparison.
void ExpectRect(const engine::Rect& actual, const engine::Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

void ExpectVec(engine::Vec2 actual, engine::Vec2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

// The members below are initialised in the order they are written, before the constructor body
// runs, so the body can already size the board and the element.
class GameElementTest : public ::testing::Test {
protected:
    GameElementTest() {
        board.rect().setSizeDelta({400, 300});
        elementObject.rect().setSizeDelta({100, 50});
    }

    bool Running(engine::RoutineHandle handle) {
        return testEngine.world().scheduler().IsRunning(handle);
    }

    // Must stay first: the references below refer to objects created in this engine's world, and
    // members are destroyed in reverse order.
    test::TestEngine testEngine;
    engine::SceneObject& board = testEngine.world().CreateObject("Board");
    Screen& screen = board.AddComponent<Screen>();
    engine::SceneObject& elementObject = testEngine.world().CreateObject("Element", &board);
    GameElement& element = elementObject.AddComponent<GameElement>();
    engine::SceneObject& imageObject = testEngine.world().CreateObject("Picture", &board);
    engine::Image& image = imageObject.AddComponent<engine::Image>();
};

// ---- Properties -----------------------------------------------------------------------------

TEST_F(GameElementTest, TheRectanglesPlaceTheSizeAroundThePivotAndThenAtThePosition) {
    // The inner rectangle starts at minus pivot times size, and the outer one is the same shifted
    // by the position. In the last case the pivot (1, 0.5) and size 40 give (-40, -20), and the
    // position (-5, 0) moves that to (-45, -20).
    struct Case {
        engine::Vec2 pivot;
        engine::Vec2 size;
        engine::Vec2 position;
        engine::Rect innerRect;
        engine::Rect rect;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {-40, -5, 100, 50}},
        {{0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {10, 20, 100, 50}},
        {{1, 0.5f}, {40, 40}, {-5, 0}, {-40, -20, 40, 40}, {-45, -20, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        elementObject.rect().setPivot(c.pivot);
        // One element serves all cases, so each case sets pivot, size and position anew and
        // nothing carries over from the one before.
        element.setSize(c.size);
        element.setPosition(c.position);
        ExpectRect(element.innerRect(), c.innerRect);
        ExpectRect(element.rect(), c.rect);
    }
}

TEST_F(GameElementTest, TheSizeIsWhatTheElementAddsToItsStretchedAnchors) {
    elementObject.rect().setAnchors({0, 0}, {1, 1});
    element.setSize({-20, -10});
    ExpectVec(element.size(), {-20, -10});
    // The anchors span the 400 by 300 board, so the size is a difference: 400 - 20 = 380 and 300 -
    // 10 = 290. The centred pivot then puts the corner at minus half of each.
    ExpectRect(element.innerRect(), {-190, -145, 380, 290});
}

TEST_F(GameElementTest, WritingThePositionOrTheScaleResetsTheDepth) {
    // Depths other than the defaults are set first, otherwise the reset to 0 for position and 1
    // for scale could not be seen.
    elementObject.rect().setLocalPosition({1, 2, 7});
    elementObject.rect().setLocalScale({1, 1, 2});

    element.setPosition({3, 4});
    element.setScale({0.5f, 2});

    EXPECT_EQ(elementObject.rect().localPosition(), engine::Vec3(3, 4, 0));
    EXPECT_EQ(elementObject.rect().localScale(), engine::Vec3(0.5f, 2, 1));
    ExpectVec(element.position(), {3, 4});
    ExpectVec(element.scale(), {0.5f, 2});
}

TEST_F(GameElementTest, TheWorldPositionFollowsTheParentsPlaceAndScale) {
    board.rect().setLocalPosition({100, 50, 0});
    board.rect().setLocalScale({2, 2, 1});
    element.setPosition({10, 20});
    // The parent's scale applies before its place: 100 + 2 * 10 = 120 and 50 + 2 * 20 = 90.
    ExpectVec(element.worldPosition(), {120, 90});

    // The depth of 7 is there so that the last check can tell that writing the world position
    // clears it.
    elementObject.rect().setLocalPosition({10, 20, 7});
    element.setWorldPosition({0, 0});
    // The inverse of the mapping above: (0 - 100) / 2 = -50 and (0 - 50) / 2 = -25.
    ExpectVec(element.position(), {-50, -25});
    EXPECT_FLOAT_EQ(elementObject.rect().worldPosition().z, 0.0f);
}

TEST_F(GameElementTest, ActiveIsTheElementsOwnFlagEvenUnderAnInactiveParent) {
    board.SetActive(false);
    // The own flag ignores the parent, while isActiveAndEnabled takes it into account, so the two
    // differ here.
    EXPECT_TRUE(element.active());
    EXPECT_FALSE(element.isActiveAndEnabled());

    board.SetActive(true);
    element.setActive(false);
    EXPECT_FALSE(element.active());
    EXPECT_FALSE(elementObject.activeSelf());
    element.setActive(true);
    EXPECT_TRUE(element.isActiveAndEnabled());
}

// ---- Tweens ---------------------------------------------------------------------------------

// What a tween drives: an element (for moves and scales) and an image (for colours).
struct Targets {
    // References, so copies of this struct still drive the same objects. They must not be read
    // once the object behind them has been destroyed.
    GameElement& element;
    engine::Image& image;
};

// One tween of each kind, with a way to read the property it drives as four floats.
struct TweenKind {
    const char* name;
    // Only builds the routine; nothing runs until the caller hands it to StartRoutine.
    std::function<engine::Routine(Targets, float duration, std::function<void()>)> make;
    // Two-dimensional properties fill the last two slots with 0, which lets the tests compare all
    // four without knowing the kind.
    std::function<engine::Vec4(Targets)> read;
    // Compared exactly with what read returns, so it needs the same zero padding.
    engine::Vec4 to;
    // Which target the tween holds, for destroying it.
    bool drivesImage;
};

std::vector<TweenKind> TweenKinds() {
    auto position = [](Targets t) { return engine::Vec4(t.element.position(), 0, 0); };
    auto scale = [](Targets t) { return engine::Vec4(t.element.scale(), 0, 0); };
    return {
        {"move",
         [](Targets t, float duration, std::function<void()> done) {
             return GameElementExtension::MoveTo(t.element, {30, -12}, duration, std::move(done));
         },
         position,
         {30, -12, 0, 0},
         false},
        {"scale by a vector",
         [](Targets t, float duration, std::function<void()> done) {
             return GameElementExtension::ScaleTo(t.element, engine::Vec2{3, 0.5f}, duration,
                                                  std::move(done));
         },
         scale,
         {3, 0.5f, 0, 0},
         false},
        {"scale by a number",
         [](Targets t, float duration, std::function<void()> done) {
             // A single number scales both axes, hence the doubled 0.3 in the end value.
             return GameElementExtension::ScaleTo(t.element, 0.3f, duration, std::move(done));
         },
         scale,
         {0.3f, 0.3f, 0, 0},
         false},
        {"recolour",
         [](Targets t, float duration, std::function<void()> done) {
             return ImageExtension::ChangeColor(t.image, {0.1f, 0.2f, 0.3f, 0.7f}, duration,
                                                std::move(done));
         },
         [](Targets t) { return t.image.color(); },
         {0.1f, 0.2f, 0.3f, 0.7f},
         true},
    };
}

class GameElementTweenTest : public GameElementTest {
protected:
    // A fresh element and image under the board, starting from values that no tween would land
    // on by accident.
    Targets NewTargets() {
        // A new pair on each call keeps the values left by one kind of tween out of the next
        // round.
        engine::SceneObject& elementObj = testEngine.world().CreateObject("Element", &board);
        GameElement& newElement = elementObj.AddComponent<GameElement>();
        newElement.setPosition({0.1f, 0.7f});
        newElement.setScale({1.3f, 0.9f});
        engine::SceneObject& imageObj = testEngine.world().CreateObject("Picture", &board);
        engine::Image& newImage = imageObj.AddComponent<engine::Image>();
        newImage.setColor({0.9f, 0.8f, 0.7f, 0.05f});
        return {newElement, newImage};
    }
};

TEST_F(GameElementTweenTest, ATweenOfNoDurationWritesItsEndAndCompletesInsideTheStartCall) {
    for (const TweenKind& kind : TweenKinds()) {
        // A negative duration must behave like zero.
        for (const float duration : {0.0f, -0.5f}) {
            SCOPED_TRACE(testing::Message() << kind.name << " over " << duration << " s");
            const Targets targets = NewTargets();
            int completions = 0;
            // No step follows before the checks, so both the write and the callback have to happen
            // within this call.
            screen.StartRoutine(kind.make(targets, duration, [&] { ++completions; }));
            EXPECT_EQ(kind.read(targets), kind.to);
            EXPECT_EQ(completions, 1);
        }
    }
}

TEST_F(GameElementTweenTest, ATweenWritesItsStartFirstAndLandsExactlyOnItsEndBeforeCompleting) {
    for (const TweenKind& kind : TweenKinds()) {
        SCOPED_TRACE(kind.name);
        const Targets targets = NewTargets();
        const engine::Vec4 start = kind.read(targets);
        std::vector<engine::Vec4> written;
        int completions = 0;
        engine::Vec4 atCompletion{};
        // The callback reads the property itself, which proves the end value was in place before
        // completion was reported.
        screen.StartRoutine(kind.make(targets, 0.2f, [&] {
            ++completions;
            atCompletion = kind.read(targets);
        }));
        written.push_back(kind.read(targets));
        // The limit of 20 frames turns a tween that never completes into a failed check instead of
        // an endless loop.
        for (int frame = 0; frame < 20 && completions == 0; ++frame) {
            testEngine.Step();
            written.push_back(kind.read(targets));
        }
        ASSERT_EQ(completions, 1);
        EXPECT_EQ(written.front(), start);
        EXPECT_EQ(written.back(), kind.to);
        EXPECT_EQ(atCompletion, kind.to);
        // Every component moves steadily from its start towards its end, never back.
        for (std::size_t i = 1; i < written.size(); ++i) {
            for (int axis = 0; axis < 4; ++axis) {
                const float direction = kind.to[axis] - start[axis];
                // The product is negative only when a component moves away from its end. The
                // move's y goes from 0.7 to -12, so direction is -12.7 and each downward change
                // gives a positive product; unused slots give 0.
                EXPECT_GE((written[i][axis] - written[i - 1][axis]) * direction, 0.0f);
            }
        }
    }
}

TEST_F(GameElementTweenTest, ATweenStartsFromTheValueTheTargetHadWhenItWasCreated) {
    for (const TweenKind& kind : TweenKinds()) {
        SCOPED_TRACE(kind.name);
        const Targets targets = NewTargets();
        const engine::Vec4 atCreation = kind.read(targets);
        // Created but not yet started, with an empty completion callback; the values changed below
        // must not become its start.
        engine::Routine tween = kind.make(targets, 1.0f, {});
        targets.element.setPosition({500, 500});
        targets.element.setScale({9, 9});
        targets.image.setColor({0, 0, 0, 1});
        screen.StartRoutine(std::move(tween));
        // The start call writes the remembered start over the changed values, so the move is back
        // at (0.1, 0.7) and not at (500, 500).
        EXPECT_EQ(kind.read(targets), atCreation);
    }
}

TEST_F(GameElementTweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutCompleting) {
    for (const TweenKind& kind : TweenKinds()) {
        SCOPED_TRACE(kind.name);
        const Targets targets = NewTargets();
        int completions = 0;
        // The next step would be the last, so a tween that ignored the loss of its target would
        // write and complete there.
        const engine::RoutineHandle handle =
            screen.StartRoutine(kind.make(targets, 0.25f, [&] { ++completions; }));
        // Only the object this kind drives is destroyed. The screen that runs the routine lives
        // on, so the routine has to end because its target is gone.
        testEngine.world().Destroy(kind.drivesImage ? targets.image.object()
                                                    : targets.element.object());
        testEngine.Steps(3, 0.25f);
        EXPECT_EQ(completions, 0);
        // Not completing is not enough: the routine must also have left the scheduler.
        EXPECT_FALSE(Running(handle));
    }
}

TEST_F(GameElementTweenTest, AMoveIsLinearInTime) {
    screen.StartRoutine(GameElementExtension::MoveTo(element, {100, 40}, 1.0f));
    std::vector<engine::Vec2> positions{element.position()};
    for (int frame = 0; frame < 4; ++frame) {
        testEngine.Step(0.25f);
        positions.push_back(element.position());
    }
    // Quarter steps of these distances are exact in floating point, so the positions can be
    // compared for equality.
    const std::vector<engine::Vec2> expected{{0, 0}, {25, 10}, {50, 20}, {75, 30}, {100, 40}};
    EXPECT_EQ(positions, expected);
}

TEST_F(GameElementTweenTest, AStoppedTweenLeavesItsTargetAtTheLastValueWritten) {
    int completions = 0;
    const engine::RoutineHandle handle = screen.StartRoutine(
        GameElementExtension::ScaleTo(element, 3.0f, 1.0f, [&] { ++completions; }));
    testEngine.Steps(2, 0.25f);
    screen.StopRoutine(handle);
    // Six more steps cover 1.5 s, well past the planned end, so a tween still running would have
    // reached 3.
    testEngine.Steps(6, 0.25f);
    // Half of the second had passed at the stop: 1 + (3 - 1) * 0.5 = 2.
    ExpectVec(element.scale(), {2, 2});
    EXPECT_EQ(completions, 0);
}

TEST_F(GameElementTweenTest, AFadeInWritesAlphaZeroFirstAndExactlyOneLast) {
    image.setColor({1, 1, 1, 0});
    std::vector<float> alphas;
    int completions = 0;
    screen.StartRoutine(
        ImageExtension::ChangeColor(image, {1, 1, 1, 1}, 0.2f, [&] { ++completions; }));
    alphas.push_back(image.color().a);
    // At 60 frames a second 0.2 s takes about 12 steps, so 30 leaves room for rounding and still
    // ends the loop.
    for (int frame = 0; frame < 30 && completions == 0; ++frame) {
        testEngine.Step(1.0f / 60.0f);
        alphas.push_back(image.color().a);
    }
    ASSERT_EQ(completions, 1);
    // Exact on purpose: an almost transparent first value or an almost opaque last one fails.
    EXPECT_EQ(alphas.front(), 0.0f);
    EXPECT_EQ(alphas.back(), 1.0f);
    EXPECT_EQ(image.color(), engine::Color(1, 1, 1, 1));
}

}  // namespace
