/*
 * Plays scripted mouse and finger input into a test engine and checks which UI handlers get which
 * events, in what order and with what data. Small recorder components write "<object>.<event>"
 * into a journal that the fixture owns, so one list shows the order across several objects; others
 * keep the event data or move their own element. A test builds elements on a canvas, plays
 * presses, moves, releases or wheel turns, and compares the journal. Entries pile up, so a test
 * that plays several rounds clears the journal between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "support/CanvasScene.h"
#include "support/Probe.h"
#include "support/ScriptedPointer.h"
#include "support/TestEngine.h"

using engine::PointerEventData;
using engine::Rect;
using engine::SceneObject;
using engine::Vec2;
using test::Journal;
using test::ScriptedPointer;

namespace {

// Writes "<object>.<event>" for the press and tap events it receives.
class TapRecorder : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
public:
    // The journal is held by reference and must exist for as long as events can arrive.
    explicit TapRecorder(Journal& journal) : m_journal(journal) {}
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }

private:
    // The object's name comes first, so recorders on different objects can share one journal.
    void Write(const char* event) { m_journal.push_back(std::string(name()) + "." + event); }
    Journal& m_journal;
};

// Writes the drag events it receives and keeps each drag's data.
class DragRecorder : public engine::Component,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    explicit DragRecorder(Journal& journal) : m_journal(journal) {}
    void OnInitializePotentialDrag(PointerEventData&) override { Write("potential"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    // The hook runs last because it may destroy the object this component sits on. Everything that
    // uses members has to be done before it.
    void OnDrag(PointerEventData& data) override {
        Write("drag");
        drags.push_back(data);
        if (onDrag) {
            onDrag();
        }
    }
    void OnEndDrag(PointerEventData&) override { Write("end"); }

    // Holds copies, one for each drag event, so a test can compare earlier events with later ones.
    std::vector<PointerEventData> drags;
    // Empty unless a test sets it.
    std::function<void()> onDrag;

private:
    void Write(const char* event) { m_journal.push_back(std::string(name()) + "." + event); }
    Journal& m_journal;
};

class ScrollRecorder : public engine::Component, public engine::IScrollHandler {
public:
    // Keeps just the wheel movement, in order of arrival.
    void OnScroll(PointerEventData& data) override { scrolls.push_back(data.scrollDelta); }
    std::vector<Vec2> scrolls;
};

// Follows the finger that drags it, as a picture on a board does.
class DragFollower : public engine::Component, public engine::IDragHandler {
public:
    // The scale factor is the number of screen pixels to one canvas unit.
    explicit DragFollower(float scaleFactor) : m_scaleFactor(scaleFactor) {}
    void OnDrag(PointerEventData& data) override {
        // The delta comes in screen pixels but the anchored position is in canvas units. At a
        // factor of 2, 300 pixels move the element by 150 units, which are 300 pixels on the
        // screen, so it stays under the finger.
        rect().setAnchoredPosition(rect().anchoredPosition() + data.delta / m_scaleFactor);
    }

private:
    float m_scaleFactor;
};

class EventSystemTest : public ::testing::Test {
protected:
    // Declared first because the canvas and the mouse are built from it.
    test::TestEngine game;
    test::CanvasScene canvas{game};
    Journal journal;
    ScriptedPointer mouse{game};
};

// ---- Threshold ------------------------------------------------------------------------------

TEST_F(EventSystemTest, AMoveUnderTheThresholdStillClicksAndOnePastItDragsWithoutAClick) {
    // The potential drag is announced at the press, before anything has moved, so a plain tap has
    // it too.
    const Journal tap{"box.down", "box.potential", "box.up", "box.click"};
    // When a drag is released, the up comes before the end, and no click follows.
    const Journal drag{"box.down", "box.potential", "box.begin", "box.drag", "box.up", "box.end"};
    struct Case {
        const char* name;
        float density;
        float distance;
        Journal expected;
    };
    // The threshold is 10 px times the density and is reached at exactly that distance: at density
    // 2, 15 px still click and 25 px drag. The direction (0.6, -0.8) has length 1, so a distance
    // of 10 moves 6 px on one axis and 8 px on the other. Neither axis alone would reach 10.
    const Case cases[] = {
        {"no movement", 1, 0, tap},
        {"just under 10 px", 1, 9.5f, tap},
        {"exactly 10 px", 1, 10, drag},
        {"far", 1, 80, drag},
        {"under 20 px on a double-density screen", 2, 15, tap},
        {"past 20 px on a double-density screen", 2, 25, drag},
    };
    SceneObject& box = canvas.Box("box", Rect{100, 100, 300, 300});
    box.AddComponent<TapRecorder>(journal);
    box.AddComponent<DragRecorder>(journal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The density stays set in the event system from row to row, so each row sets its own.
        game.engine().eventSystem().setPixelDensity(c.density);
        const Vec2 start = canvas.WindowPoint({200, 200});
        mouse.Press(start);
        // Diagonal, so that the distance, not one axis, is what counts.
        mouse.MoveTo(start + Vec2{0.6f, -0.8f} * c.distance);
        mouse.Release();
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(EventSystemTest, DragsCarryScreenPixelsWithYUpAndTheMovementSinceThePreviousEvent) {
    // An engine of its own with a canvas at scale 2, so that pixels and canvas units differ and a
    // mix-up of the two would show in the numbers.
    test::TestEngine scaled;
    test::CanvasScene doubled(scaled, 2.0f);
    ScriptedPointer finger(scaled, engine::PointerInput::FirstFingerId);
    SceneObject& box = doubled.Box("box", Rect{0, 0, 400, 400});
    auto& recorder = box.AddComponent<DragRecorder>(journal);
    // The script's y counts down from the top while event data counts up from the bottom, so
    // height - 80 must arrive as 80.
    const float height = static_cast<float>(scaled.engine().screen().height);

    finger.Press(200, height - 80);
    // 30 px across and 40 px up make 50 px, far past the threshold, so this one move both begins
    // the drag and delivers its first drag event.
    finger.MoveTo(230, height - 120);
    finger.MoveTo(230, height - 80);
    finger.Release();

    ASSERT_EQ(recorder.drags.size(), 2u);
    EXPECT_EQ(recorder.drags[0].pointerId, engine::PointerInput::FirstFingerId);
    // Still the point of the press, although the pointer has moved on.
    EXPECT_EQ(recorder.drags[0].pressPosition, (Vec2{200, 80}));
    EXPECT_EQ(recorder.drags[0].position, (Vec2{230, 120}));
    EXPECT_EQ(recorder.drags[0].delta, (Vec2{30, 40}));  // pixels, not canvas units
    // Measured from the previous event at (230, 120). Measured from the press it would be (30, 0).
    EXPECT_EQ(recorder.drags[1].delta, (Vec2{0, -40}));
    EXPECT_TRUE(recorder.drags[1].dragging);
}

// ---- Targets and bubbling -------------------------------------------------------------------

TEST_F(EventSystemTest, EachKindOfEventGoesToTheNearestObjectThatHandlesIt) {
    // The handler is looked up separately for each kind of event. The item handles taps but not
    // drags, so the potential drag passes it by and reaches the list.
    SceneObject& list = canvas.Element("list", canvas.root(), Rect{0, 0, 600, 600});
    list.AddComponent<TapRecorder>(journal);
    list.AddComponent<DragRecorder>(journal);
    SceneObject& item = canvas.Element("item", list, Rect{100, 100, 200, 200});
    item.AddComponent<TapRecorder>(journal);
    canvas.Box("icon", item, Rect{50, 50, 100, 100});  // what the pointer hits: no handlers

    mouse.Click("Canvas/list/item/icon");
    EXPECT_EQ(journal, (Journal{"item.down", "list.potential", "item.up", "item.click"}));

    // The drag goes to the list: the item lets go as the drag begins and does not click.
    journal.clear();
    mouse.Drag("Canvas/list/item/icon", canvas.WindowPoint({200, 400}), 0.2f);
    // Stops the test if the journal is too short, as the next check reads its first five entries.
    ASSERT_GE(journal.size(), 6u);
    // How many drag events lie in the middle is left open, so just the start and the last entry
    // are compared.
    EXPECT_EQ((Journal{journal.begin(), journal.begin() + 5}),
              (Journal{"item.down", "list.potential", "list.begin", "item.up", "list.drag"}));
    EXPECT_EQ(journal.back(), "list.end");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "item.click"), 0);
    // The item got its up when the drag began, so the release must not send it a second one.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "item.up"), 1);
}

TEST_F(EventSystemTest, ADisabledHandlerIsPassedOverForTheNextOneUp) {
    SceneObject& outer = canvas.Element("outer", canvas.root(), Rect{0, 0, 600, 600});
    outer.AddComponent<TapRecorder>(journal);
    // Covers the whole of the outer element, so the inner one would take the taps if its recorder
    // were enabled.
    SceneObject& inner = canvas.Element("inner", outer, Rect{0, 0, 600, 600});
    auto& innerTaps = inner.AddComponent<TapRecorder>(journal);
    canvas.Box("leaf", inner, Rect{0, 0, 100, 100});

    innerTaps.setEnabled(false);
    mouse.Click("Canvas/outer/inner/leaf");

    // All three events move up to the outer element, the click included.
    EXPECT_EQ(journal, (Journal{"outer.down", "outer.up", "outer.click"}));
}

TEST_F(EventSystemTest, TheTopmostTargetInDrawOrderTakesThePress) {
    canvas.Box("bottom", Rect{0, 0, 400, 400}).AddComponent<TapRecorder>(journal);
    canvas.Box("top", Rect{100, 100, 400, 400}).AddComponent<TapRecorder>(journal);
    test::CanvasScene overlay(game, 1.0f, "Overlay");
    overlay.Box("cover", Rect{0, 0, 150, 150}).AddComponent<TapRecorder>(journal);
    auto& overlayCanvas = *overlay.root().GetComponent<engine::Canvas>();

    struct Case {
        const char* name;
        int overlaySortOrder;
        Vec2 at;
        const char* expected;
    };
    // The point (120, 120) lies in all three boxes, so there the sort order decides. At (300, 300)
    // just the two siblings overlap, and (50, 300) is on the bottom one alone. With equal sort
    // orders the canvas made later is on top.
    const Case cases[] = {
        {"the later sibling draws over the earlier", 0, {300, 300}, "top.click"},
        {"only the earlier one is there", 0, {50, 300}, "bottom.click"},
        {"the later canvas draws over the earlier", 0, {120, 120}, "cover.click"},
        {"a lower sort order draws below", -1, {120, 120}, "top.click"},
        {"a higher sort order draws above", 1, {120, 120}, "cover.click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order stays set between rows, so it is written for each of them.
        overlayCanvas.setSortOrder(c.overlaySortOrder);
        journal.clear();
        mouse.Click(canvas.WindowPoint(c.at));
        // One tap gives three entries, so exactly three means that a single object took the press.
        // It also makes sure there is a last entry to read.
        ASSERT_EQ(journal.size(), 3u);
        EXPECT_EQ(journal.back(), c.expected);
    }
}

TEST_F(EventSystemTest, InactiveHiddenAndNonRaycastGraphicsLetThePressThrough) {
    // Made first, so it is drawn under the element that each row puts over it.
    canvas.Box("below", Rect{0, 0, 400, 400}).AddComponent<TapRecorder>(journal);
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> spoil;
    };
    const Case cases[] = {
        {"inactive object", [](SceneObject& o) { o.SetActive(false); }},
        {"inactive parent",
         [](SceneObject& o) {
             // Keeps the object itself active, so that the inactive parent alone is what hides it.
             o.SetActive(true);
             o.parent()->SetActive(false);
         }},
        {"disabled image",
         [](SceneObject& o) { o.GetComponent<engine::Image>()->setEnabled(false); }},
        {"not a raycast target",
         [](SceneObject& o) { o.GetComponent<engine::Image>()->setRaycastTarget(false); }},
        {"collapsed to zero scale",
         [](SceneObject& o) {
             // With no width and no height left, there is no area to hit.
             o.rect().setLocalScale({0, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh holder and child, so what one row spoils does not reach the next.
        // The holder also gives the inactive-parent row something to switch off without touching
        // the element below.
        SceneObject& holder = canvas.Element("holder", canvas.root(), Rect{0, 0, 400, 400});
        SceneObject& above = canvas.Box("above", holder, Rect{0, 0, 400, 400});
        above.AddComponent<TapRecorder>(journal);
        // This first click shows that the element above does take the press, so the later change
        // can only come from the spoiling.
        mouse.Click(canvas.WindowPoint({200, 200}));
        EXPECT_EQ(journal.back(), "above.click");

        c.spoil(above);
        journal.clear();
        mouse.Click(canvas.WindowPoint({200, 200}));
        EXPECT_EQ(journal, (Journal{"below.down", "below.up", "below.click"}));
        // Removed before the next row builds its own, or the holders would pile up over each
        // other.
        game.world().Destroy(holder);
        journal.clear();
    }
}

TEST_F(EventSystemTest, ARectMaskKeepsPointersOffWhatItClipsAway) {
    // Lies behind everything, so a press that the mask turns away shows up as a click on "back"
    // and the journal is not left empty.
    canvas.Box("back", Rect{0, 0, 1920, 1080}).AddComponent<TapRecorder>(journal);
    SceneObject& viewport = canvas.Element("viewport", canvas.root(), Rect{100, 100, 200, 200});
    viewport.AddComponent<engine::RectMask>();
    SceneObject& wide = canvas.Box("wide", viewport, Rect{0, 0, 400, 200});
    wide.AddComponent<TapRecorder>(journal);
    canvas.Box("deeper", wide, Rect{300, 0, 100, 100}).AddComponent<TapRecorder>(journal);

    struct Case {
        Vec2 at;
        const char* expected;
    };
    // The mask spans 100 to 300 on both axes. The wide element reaches on to x = 500 and its child
    // covers x from 400 to 500, so 350 and 450 are on elements but outside the mask, while 299 is
    // just inside its edge.
    const Case cases[] = {
        {{150, 150}, "wide.click"}, {{299, 150}, "wide.click"},
        {{350, 150}, "back.click"},  // on the wide element, but outside the mask
        {{450, 150}, "back.click"},  // on its child, outside the mask too
        {{150, 350}, "back.click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y);
        journal.clear();
        mouse.Click(canvas.WindowPoint(c.at));
        EXPECT_EQ(journal.back(), c.expected);
    }
}

TEST_F(EventSystemTest, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    canvas.Box("back", Rect{0, 0, 1920, 1080}).AddComponent<TapRecorder>(journal);
    SceneObject& diamond = canvas.Box("diamond", Rect{400, 400, 200, 200});
    diamond.AddComponent<TapRecorder>(journal);
    diamond.rect().setLocalEulerAngles({0, 0, 45});
    SceneObject& small = canvas.Box("small", Rect{900, 400, 200, 200});
    small.AddComponent<TapRecorder>(journal);
    small.rect().setLocalScale({0.5f, 0.5f, 1});

    struct Case {
        Vec2 at;
        const char* expected;
    };
    // The diamond is centred on (500, 500) and its corners lie 100 times the square root of 2,
    // about 141, from there, so 130 along the axis is inside. The point 90 along both axes is
    // inside the unturned square but beyond the turned edge, as 90 + 90 is more than 141. The
    // small box reaches 50 from its centre after scaling, so 45 hits and 70 misses.
    const Case cases[] = {
        {{500 + 130, 500}, "diamond.click"},     // a corner of the turned square
        {{500 + 90, 500 + 90}, "back.click"},    // a corner of the unturned one
        {{1000 + 45, 500 + 45}, "small.click"},  //
        {{1000 + 70, 500}, "back.click"},        // inside its unscaled size only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y);
        journal.clear();
        mouse.Click(canvas.WindowPoint(c.at));
        EXPECT_EQ(journal.back(), c.expected);
    }
}

// ---- Releases -------------------------------------------------------------------------------

TEST_F(EventSystemTest, OnlyAReleaseOverThePressedElementClicks) {
    SceneObject& box = canvas.Box("box", Rect{100, 100, 200, 200});
    box.AddComponent<TapRecorder>(journal);
    canvas.Box("other", Rect{500, 100, 200, 200}).AddComponent<TapRecorder>(journal);

    mouse.Press("Canvas/box");
    mouse.MoveTo("Canvas/other", 5);
    mouse.Release();
    // The up goes to the element that was pressed, not to the one under the pointer, and "other"
    // hears nothing at all.
    EXPECT_EQ(journal, (Journal{"box.down", "box.up"}));

    journal.clear();
    // The pointer leaves and comes back before the release. The box has no drag handler, so even
    // this long way does not turn the press into a drag, and the click still comes.
    mouse.Press("Canvas/box");
    mouse.MoveTo("Canvas/other", 5);
    mouse.MoveTo("Canvas/box", 5);
    mouse.Release();
    EXPECT_EQ(journal, (Journal{"box.down", "box.up", "box.click"}));
}

TEST_F(EventSystemTest, ACancelledPointerLetsGoAndEndsItsDragWithoutAClick) {
    SceneObject& box = canvas.Box("box", Rect{100, 100, 400, 400});
    box.AddComponent<TapRecorder>(journal);
    box.AddComponent<DragRecorder>(journal);

    mouse.Press("Canvas/box");
    // No drag has begun yet, so the cancel sends an up, but neither an end nor a click.
    mouse.Cancel();
    EXPECT_EQ(journal, (Journal{"box.down", "box.potential", "box.up"}));

    journal.clear();
    mouse.Press("Canvas/box");
    // 50 px is past the threshold, so the cancel below meets a running drag and has to end it too.
    mouse.MoveTo(mouse.position() + Vec2{50, 0});
    mouse.Cancel();
    EXPECT_EQ(journal,
              (Journal{"box.down", "box.potential", "box.begin", "box.drag", "box.up", "box.end"}));
    // The cancel must also clear the pressed state, not just notify the handlers.
    EXPECT_FALSE(game.engine().eventSystem().IsPointerDown(mouse.pointerId()));
}

TEST_F(EventSystemTest, MovementWithoutAPressReachesNoHandler) {
    SceneObject& box = canvas.Box("box", Rect{100, 100, 400, 400});
    box.AddComponent<TapRecorder>(journal);
    box.AddComponent<DragRecorder>(journal);

    // The push queues the move and the next frame delivers it.
    mouse.PushMove("Canvas/box");
    mouse.StepFrame();
    // 100 px would be plenty for a drag, but with no press before it there is nothing to drag.
    mouse.MoveTo(mouse.position() + Vec2{100, 0}, 3);

    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, APositionThatIsNotANumberIsDroppedAndAReleaseThereLetsGoWhereItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SceneObject& box = canvas.Box("box", Rect{100, 100, 400, 400});
    box.AddComponent<TapRecorder>(journal);
    box.AddComponent<DragRecorder>(journal);
    const Vec2 inside = canvas.WindowPoint({300, 300});
    // The three positions put NaN and infinities of both signs on either axis, and on both at
    // once.
    for (const Vec2 nowhere : {Vec2{nan, 10}, Vec2{10, -inf}, Vec2{inf, nan}}) {
        SCOPED_TRACE(std::to_string(nowhere.x) + ", " + std::to_string(nowhere.y));
        journal.clear();
        mouse.Press(nowhere);
        EXPECT_TRUE(journal.empty()) << "a press nowhere presses nothing";

        // No release is needed after the refused press, as it left nothing held.
        mouse.Press(inside);
        mouse.MoveTo(inside + Vec2{40, 0});
        // Emptied here, so that anything found below can only come from the move to nowhere.
        box.GetComponent<DragRecorder>()->drags.clear();
        mouse.MoveTo(nowhere);
        EXPECT_TRUE(box.GetComponent<DragRecorder>()->drags.empty()) << "no drag to nowhere";
        mouse.Release();
        // The single drag entry belongs to the valid move of 40 px. The release still brings the
        // up and the end although the pointer's latest position was refused, so the press does not
        // stay stuck.
        EXPECT_EQ(journal, (Journal{"box.down", "box.potential", "box.begin", "box.drag", "box.up",
                                    "box.end"}));
        EXPECT_FALSE(game.engine().eventSystem().IsPointerDown(mouse.pointerId()));
    }
}

// ---- Several pointers -----------------------------------------------------------------------

TEST_F(EventSystemTest, TwoFingersDragTwoElementsAtOnce) {
    // The canvas runs at scale 2, and the followers get the same factor so that their division
    // matches it.
    test::TestEngine scaled;
    test::CanvasScene doubled(scaled, 2.0f);
    SceneObject& left = doubled.Box("left", Rect{50, 50, 100, 100});
    left.AddComponent<DragFollower>(2.0f);
    SceneObject& right = doubled.Box("right", Rect{400, 50, 100, 100});
    right.AddComponent<DragFollower>(2.0f);
    ScriptedPointer one(scaled, engine::PointerInput::FirstFingerId);
    ScriptedPointer two(scaled, engine::PointerInput::FirstFingerId + 1);
    ScriptedPointer mouseToo(scaled);

    one.PushDown("Canvas/left");
    two.PushDown("Canvas/right");
    // Both fingers feed the same engine, so one frame delivers both presses.
    one.StepFrame();
    // The targets differ in direction and length, so movement that leaked from one finger to the
    // other element would show at the end.
    const Vec2 oneTarget = one.position() + Vec2{300, -200};
    const Vec2 twoTarget = two.position() + Vec2{-150, -350};
    ScriptedPointer::MoveTogether({{one, oneTarget}, {two, twoTarget}}, 10);
    // The mouse, a pointer of its own, clicks nothing away from both.
    mouseToo.Click(Vec2{1900, 20});
    one.PushUp();
    two.PushUp();
    one.StepFrame();

    // Resolve looks up where the element is now, so each finger's target and its element must
    // coincide. Without the division by the scale the left one would have moved 600 px instead of
    // 300 across. The tolerance is for float rounding.
    EXPECT_NEAR(one.Resolve("Canvas/left").x, oneTarget.x, 0.01f);
    EXPECT_NEAR(one.Resolve("Canvas/left").y, oneTarget.y, 0.01f);
    EXPECT_NEAR(two.Resolve("Canvas/right").x, twoTarget.x, 0.01f);
    EXPECT_NEAR(two.Resolve("Canvas/right").y, twoTarget.y, 0.01f);
}

// ---- Lifetime -------------------------------------------------------------------------------

TEST_F(EventSystemTest, AHandlerDestroyedMidDragGetsNoMoreEventsAndNothingBreaks) {
    // The object goes away either between two frames or inside its own drag handler, while the
    // event is still being delivered. Both must leave the same journal.
    struct Case {
        const char* name;
        bool selfDestroying;
    };
    for (const Case c :
         {Case{"destroyed between frames", false}, Case{"destroying itself in its drag", true}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        SceneObject& box = canvas.Box("box", Rect{100, 100, 400, 400});
        box.AddComponent<TapRecorder>(journal);
        auto& drag = box.AddComponent<DragRecorder>(journal);
        // The plain reference is no use once the object is destroyed. This one turns empty
        // instead, so it can still be asked afterwards.
        engine::Ref<SceneObject> boxRef = box;
        if (c.selfDestroying) {
            // Captures the Ref by value, so the hook can ask whether the object still exists
            // before it destroys it.
            drag.onDrag = [this, boxRef] {
                if (SceneObject* object = boxRef.get()) {
                    game.world().Destroy(*object);
                }
            };
        }

        mouse.Press("Canvas/box");
        // Begins the drag and sends its first drag event; in the self-destroying row the hook runs
        // here.
        mouse.MoveTo(mouse.position() + Vec2{50, 0});
        if (!c.selfDestroying) {
            game.world().Destroy(box);
        }
        // These moves and the release have no receiver left and must pass without a trace.
        mouse.MoveTo(mouse.position() + Vec2{50, 0}, 3);
        mouse.Release();

        EXPECT_FALSE(boxRef);
        // Ends at the first drag: a destroyed object gets neither the up nor the end.
        EXPECT_EQ(journal, (Journal{"box.down", "box.potential", "box.begin", "box.drag"}));
        // The event system must let go of the pointer even though nobody was there to be told.
        EXPECT_FALSE(game.engine().eventSystem().IsPointerDown(mouse.pointerId()));
    }
}

// ---- Wheel ----------------------------------------------------------------------------------

TEST_F(EventSystemTest, TheWheelGoesToTheNearestScrollHandlerUnderThePointer) {
    // The list has the scroll handler and the row inside it is what the pointer is over, so the
    // wheel has to find its way up to the list.
    SceneObject& list = canvas.Element("list", canvas.root(), Rect{0, 0, 600, 600});
    auto& scroll = list.AddComponent<ScrollRecorder>();
    canvas.Box("row", list, Rect{0, 0, 600, 100});
    canvas.Box("elsewhere", Rect{700, 0, 100, 100});

    mouse.Wheel("Canvas/list/row", 2);
    // Neither this box nor a parent of it records scrolling, so this turn must not show up in the
    // list.
    mouse.Wheel("Canvas/elsewhere", -1);
    mouse.Wheel("Canvas/list/row", -1);

    // Two entries for three turns: the one over "elsewhere" is dropped. The amount arrives in y,
    // with its sign kept.
    EXPECT_EQ(scroll.scrolls, (std::vector<Vec2>{{0, 2}, {0, -1}}));
}

}  // namespace
