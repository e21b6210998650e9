/*
 * Plays pointer gestures on widgets in a test engine and checks the values, events and rectangles
 * that come out. The shared fixture sets up engine, canvas and mouse; the slider and scroll view
 * fixtures build on it, adding their widget and recording its events in vectors. Positions are
 * mostly written in canvas units and converted to window pixels on the way to the mouse, while
 * offsets added to a converted point are pixels already. Grids lay out their cells in the engine's
 * update, so a test changes the grid, steps the game and only then reads rectangles. Text is
 * checked by rendering to a fake renderer with predictable texture sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/CanvasScene.h"
#include "support/ScriptedPointer.h"
#include "support/TestEngine.h"

using engine::Color;
using engine::Rect;
using engine::SceneObject;
using engine::Vec2;
using test::ScriptedPointer;

namespace {

constexpr float Scale = 2.0f;  // canvas units to pixels, so that the two never get mixed up

// The canvas and the mouse are built from the game, so it has to stay declared before them.
class WidgetsTest : public ::testing::Test {
protected:
    // An element that fills its parent.
    SceneObject& Stretch(const char* name, SceneObject& parent, bool withImage) {
        // The tests read an Image from what Box makes; Element is used for plain containers that
        // need no picture.
        SceneObject& object =
            withImage ? canvas.Box(name, parent, Rect{}) : canvas.Element(name, parent, Rect{});
        // With the anchors on the parent's corners and no size of its own added, the element takes
        // exactly the parent's size.
        object.rect().setAnchors({0, 0}, {1, 1});
        object.rect().setSizeDelta({0, 0});
        object.rect().setAnchoredPosition({0, 0});
        return object;
    }
    Vec2 At(float x, float y) const { return canvas.WindowPoint({x, y}); }

    test::TestEngine game;
    test::CanvasScene canvas{game, Scale};
    ScriptedPointer mouse{game};
};

// ---- Button ---------------------------------------------------------------------------------

TEST_F(WidgetsTest, AButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    SceneObject& object = canvas.Box("ok", Rect{100, 100, 200, 100});
    auto& button = object.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick().Subscribe([&clicks] { ++clicks; });

    struct Case {
        const char* name;
        bool interactable;
        Vec2 releaseAt;
        int clicks;
    };
    // The button spans x 100 to 300 and y 100 to 200: (200, 150) is its middle and x = 500 is well
    // off its right side.
    const Case cases[] = {
        {"released over it", true, {200, 150}, 1},
        {"released off it", true, {500, 150}, 0},
        {"not interactable", false, {200, 150}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button and its subscription are shared by the cases, so the count starts again for
        // each.
        clicks = 0;
        button.setInteractable(c.interactable);
        mouse.Press(At(200, 150));
        mouse.MoveTo(At(c.releaseAt.x, c.releaseAt.y), 3);
        mouse.Release();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(WidgetsTest, AHeldButtonShrinksAndDarkensUntilItIsLetGo) {
    SceneObject& object = canvas.Box("ok", Rect{100, 100, 200, 100}, Color{1, 0.5f, 0.5f, 1});
    auto& button = object.AddComponent<engine::Button>();
    auto& image = *object.GetComponent<engine::Image>();

    mouse.Press("Canvas/ok");
    EXPECT_TRUE(button.isPressed());
    EXPECT_FLOAT_EQ(object.rect().localScale().x, 0.95f);
    EXPECT_LT(image.color().r, 1.0f);
    // Only the colour darkens; the alpha is left alone, so a pressed button does not turn
    // see-through.
    EXPECT_FLOAT_EQ(image.color().a, 1.0f);
    mouse.Release();
    // Compared exactly: the release must bring back the original look, or small errors would add
    // up over many presses.
    EXPECT_EQ(object.rect().localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(image.color(), (Color{1, 0.5f, 0.5f, 1}));

    // Held, then made not interactable: the look goes at once.
    mouse.Press("Canvas/ok");
    // The pointer is still down here; the look may not wait for the release.
    button.setInteractable(false);
    EXPECT_EQ(object.rect().localScale(), (engine::Vec3{1, 1, 1}));
    mouse.Release();

    // A button that is not interactable shows no pressed look.
    mouse.Press("Canvas/ok");
    EXPECT_EQ(object.rect().localScale(), (engine::Vec3{1, 1, 1}));
    mouse.Release();
}

TEST_F(WidgetsTest, ALookChangedByTheGameWhileHeldIsNotUndoneAtTheRelease) {
    SceneObject& object = canvas.Box("ok", Rect{100, 100, 200, 100});
    object.AddComponent<engine::Button>();
    auto& image = *object.GetComponent<engine::Image>();

    mouse.Press("Canvas/ok");
    // This is no longer the colour the press applied, which is how a change by the game shows. The
    // release must then keep it, yet still restore the scale, which nobody else touched.
    image.setColor({0, 0, 0, 0.8f});  // a tween took over the colour meanwhile
    mouse.Release();

    EXPECT_EQ(image.color(), (Color{0, 0, 0, 0.8f}));
    EXPECT_EQ(object.rect().localScale(), (engine::Vec3{1, 1, 1}));
}

// ---- Toggle ---------------------------------------------------------------------------------

TEST_F(WidgetsTest, ATapFlipsAToggleAndSettingWithoutNotifyIsSilent) {
    SceneObject& object = canvas.Box("mute", Rect{100, 100, 80, 80});
    auto& toggle = object.AddComponent<engine::Toggle>();
    auto& checkmark =
        *canvas.Box("check", object, Rect{10, 10, 60, 60}).GetComponent<engine::Image>();
    auto& off = *canvas.Box("off", object, Rect{10, 10, 60, 60}).GetComponent<engine::Image>();
    toggle.setCheckmark(checkmark);
    toggle.setOffGraphic(off);
    std::vector<bool> changes;
    toggle.onValueChanged().Subscribe([&changes](bool on) { changes.push_back(on); });
    // The two graphics match the initial off state as soon as they are set, without a step of the
    // game or a first tap.
    EXPECT_FALSE(checkmark.enabled());
    EXPECT_TRUE(off.enabled());

    mouse.Click("Canvas/mute");
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(checkmark.enabled());
    EXPECT_FALSE(off.enabled()) << "one of the two pictures shows at a time";
    mouse.Click("Canvas/mute/check");  // the checkmark is part of the toggle
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // The graphics follow but no event is raised: the list of changes checked at the end still
    // holds just the two taps.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(checkmark.enabled());
    toggle.setIsOn(true);  // no change, no event
    toggle.setInteractable(false);
    mouse.Click("Canvas/mute");
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// ---- Slider ---------------------------------------------------------------------------------

class SliderTest : public WidgetsTest {
protected:
    // A volume slider 400 units wide: a track with a fill and a 20-unit handle.
    SliderTest() {
        SceneObject& object = canvas.Box("volume", Rect{100, 100, 400, 40});
        slider = &object.AddComponent<engine::Slider>();
        // The fill and the handle each sit in an area as wide as the track, so a normalized value
        // can be used directly as their horizontal anchor: 0.25 puts the anchor a quarter of the
        // way along.
        fill = &Stretch("fill", Stretch("fillArea", object, false), true);
        SceneObject& handleArea = Stretch("handleArea", object, false);
        handle = &canvas.Box("handle", handleArea, Rect{0, 0, 20, 40});
        handle->rect().setSizeDelta({20, 0});
        handle->rect().setAnchoredPosition({0, 0});
        slider->setFillRect(*fill);
        slider->setHandleRect(*handle);
        // Subscribed last, so that nothing the setup does to the value ends up in the recorded
        // changes.
        slider->onValueChanged().Subscribe([this](float value) { changes.push_back(value); });
    }
    // Where the value `v` lies on the track.
    Vec2 OnTrack(float v) const { return At(100 + 400 * v, 120); }

    // Set by the constructor to objects that live in the canvas's scene; the fixture does not own
    // them.
    engine::Slider* slider = nullptr;
    SceneObject* fill = nullptr;
    SceneObject* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressingOnTheTrackJumpsThereAndDraggingFollowsFromTheFirstMovement) {
    // No handle is there at the start, so this press lands on the bare track and the value jumps
    // to it.
    mouse.Press(OnTrack(0.25f));
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->rect().anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(handle->rect().anchorMin().x, 0.25f);
    EXPECT_NEAR(mouse.Resolve("Canvas/volume/handleArea/handle").x, OnTrack(0.25f).x, 0.01f);

    // Four pixels: under the drag threshold, yet a slider moves.
    mouse.MoveTo(OnTrack(0.25f) + Vec2{4, 0});
    // Four pixels are 2 units, and 2 of the track's 400 units add 0.005: the value becomes 0.255.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f + 2.0f / 400.0f);
    mouse.MoveTo(OnTrack(0.75f), 5);
    mouse.MoveTo(OnTrack(1.5f), 2);  // past the end: clamped
    mouse.Release();

    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // The press itself raised the first event, before any movement.
    EXPECT_EQ(changes.front(), 0.25f);
    EXPECT_EQ(changes.back(), 1.0f);
    // No two neighbouring events carry the same value: an event means a change, even while the
    // pointer moves on past the end and the value stays at 1.
    EXPECT_EQ(std::adjacent_find(changes.begin(), changes.end()), changes.end());
}

TEST_F(SliderTest, TakingTheHandleOffCentreDoesNotMakeItJump) {
    slider->SetValueWithoutNotify(0.5f);

    // The handle reaches 10 units to either side of its centre, so this press takes hold of it.
    // Treated as a press on the track, it would move the value to 0.5 + 8 / 400 = 0.52.
    mouse.Press(OnTrack(0.5f) + Vec2{16, 0});  // 8 units right of the handle's centre, on it
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // 80 pixels are 40 units, a tenth of the track, so 0.5 becomes 0.6. The 8 units between
    // pointer and centre are kept throughout the drag.
    mouse.MoveTo(mouse.position() + Vec2{80, 0}, 4);
    mouse.Release();

    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
}

TEST_F(SliderTest, SettingWithoutNotifyMovesTheBarsSilentlyAndValuesStayInRange) {
    slider->SetValueWithoutNotify(0.3f);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(fill->rect().anchorMax().x, 0.3f);
    EXPECT_FLOAT_EQ(handle->rect().anchorMax().x, 0.3f);

    // Clamped to the maximum of 1, which is still a change from 0.3 and so raises the one event
    // expected below.
    slider->setValue(2.0f);
    slider->setValue(1.0f);  // no change, no event
    EXPECT_EQ(changes, (std::vector<float>{1.0f}));

    slider->setMaxValue(10);
    slider->setWholeNumbers(true);
    // A third of the way along a range of 0 to 10 gives 3.3, rounded to 3; the normalized value
    // follows the rounded one, 0.3 and not 0.33.
    mouse.Click(OnTrack(0.33f));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
}

TEST_F(SliderTest, ASliderThatIsNotInteractableIgnoresThePointer) {
    slider->SetValueWithoutNotify(0.5f);
    slider->setInteractable(false);

    // Starts on the track and sweeps across the handle at 0.5, so neither a jump nor a drag may
    // get through.
    mouse.Drag(OnTrack(0.1f), OnTrack(0.9f), 0.2f);

    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(changes.empty());
}

// ---- Scroll view ----------------------------------------------------------------------------

class ScrollViewTest : public WidgetsTest {
protected:
    // A list 400 × 500 units showing 4 columns of 100-unit cells, `rows` rows of them, each a
    // button, the first row at the top.
    void Build(int rows) {
        SceneObject& list = canvas.Box("list", Rect{100, 50, 400, 500}, Color{1, 1, 1, 0});
        list.AddComponent<engine::RectMask>();
        view = &list.AddComponent<engine::ScrollView>();
        content = &canvas.Element("content", list, Rect{});
        // Anchored along the top edge of the list with its pivot at the top middle, the content is
        // as wide as the list and grows downwards as rows are added. Its own space therefore has y
        // = 0 at the top and x from -200 to 200.
        content->rect().setAnchors({0, 1}, {1, 1});
        content->rect().setPivot({0.5f, 1});
        content->rect().setSizeDelta({0, 0});
        content->rect().setAnchoredPosition({0, 0});
        grid = &content->AddComponent<engine::GridLayout>();
        grid->setColumns(4);
        for (int i = 0; i < rows * 4; ++i) {
            SceneObject& cell = canvas.Box("cell" + std::to_string(i), *content, Rect{},
                                           Color{0.2f, 0.5f, 0.9f, 1});
            cell.AddComponent<engine::Button>().onClick().Subscribe(
                [this, i] { clicked.push_back(i); });
        }
        view->setContent(*content);
        // Subscribed before the first layout, so a test that counts movement events clears the
        // positions first.
        view->onValueChanged().Subscribe([this](Vec2 p) { positions.push_back(p.y); });
        // The grid places the cells in its update step.
        game.Step();
    }
    // Zero with the first row at the top, and growing as the list is scrolled down; negative when
    // the content is pulled below its top.
    float Offset() const { return content->rect().anchoredPosition().y; }

    // These stay null until Build has run, so each test calls it first.
    engine::ScrollView* view = nullptr;
    SceneObject* content = nullptr;
    engine::GridLayout* grid = nullptr;
    std::vector<int> clicked;
    std::vector<float> positions;
};

TEST_F(ScrollViewTest, TheContentFollowsADragFromWhereTheDragBegan) {
    Build(20);
    mouse.Press(At(300, 100));
    mouse.MoveTo(At(300, 110), 1);  // 20 pixels: the drag begins here
    mouse.MoveTo(At(300, 210), 10);
    // 100 and not 110: the 10 units it took to begin the drag are not applied to the content,
    // which would otherwise jump by them.
    EXPECT_FLOAT_EQ(Offset(), 100.0f);
    EXPECT_TRUE(view->dragging());
    mouse.Release();
    EXPECT_FALSE(view->dragging());
}

TEST_F(ScrollViewTest, AFlickGlidesOnGameTimeSlowsDownAndStops) {
    // 200 rows make 20000 units of content, so the glide comes to rest by slowing down and not by
    // reaching the end.
    Build(200);
    mouse.Press(At(300, 100));
    mouse.MoveTo(At(300, 400), 6);  // 300 units in a tenth of a second
    mouse.Release();
    const float released = Offset();
    // The drag went at about 3000 units a second; the bound is loose, as it only has to show that
    // the speed was carried over.
    ASSERT_GT(view->velocity().y, 1000.0f);

    // Frames of no game time (a paused game) move nothing.
    for (int i = 0; i < 5; ++i) {
        game.Step(0);
    }
    EXPECT_EQ(Offset(), released);

    const float speed = view->velocity().y;
    game.Steps(60);
    EXPECT_GT(Offset(), released + 100);
    // 60 steps are one second of game time, and the deceleration rate is the share of the speed
    // left after a second.
    EXPECT_NEAR(view->velocity().y / speed, view->decelerationRate(), 0.01f);
    game.Steps(600);
    // Exactly zero: losing a share of the speed each second only brings it near zero, so the view
    // has to end the glide itself.
    EXPECT_EQ(view->velocity().y, 0.0f);
    const float rest = Offset();
    game.Steps(10);
    EXPECT_EQ(Offset(), rest);
}

TEST_F(ScrollViewTest, AFingerOnAGlidingListStopsIt) {
    Build(200);
    mouse.Drag(At(300, 100), At(300, 400), 0.1f);
    game.Steps(5);
    ASSERT_GT(view->velocity().y, 0.0f);

    mouse.Press(At(300, 300));
    // Read after the press, so that it is the place where the finger stopped the list.
    const float held = Offset();
    game.Steps(10);

    EXPECT_EQ(view->velocity().y, 0.0f);
    EXPECT_EQ(Offset(), held);
    mouse.Release();
}

TEST_F(ScrollViewTest, PulledPastAnEndAnElasticViewGivesLessAndSpringsBack) {
    struct Case {
        const char* name;
        engine::ScrollView::MovementType type;
        float maxPull;
    };
    const Case cases[] = {
        {"elastic", engine::ScrollView::MovementType::ELASTIC, 100},
        {"clamped", engine::ScrollView::MovementType::CLAMPED, 0},
    };
    // Both cases use the same view, and each has to start at the top: the steps at the end of a
    // case give the content time to return there.
    Build(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setMovementType(c.type);
        mouse.Press(At(300, 400));
        mouse.MoveTo(At(300, 300), 10);  // 100 units down, past the top
        // The sign is turned so that a pull below the top counts as positive.
        const float pulled = -Offset();
        if (c.maxPull > 0) {
            // The pointer moves 100 units; an elastic view must give way visibly, but by clearly
            // less than that.
            EXPECT_GT(pulled, 10.0f);
            EXPECT_LT(pulled, c.maxPull - 10);
        } else {
            EXPECT_NEAR(pulled, 0.0f, 0.001f);
        }
        mouse.Release();
        game.Steps(60);
        EXPECT_NEAR(Offset(), 0.0f, 0.5f);
        EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 0.001f);
    }
}

TEST_F(ScrollViewTest, NormalizedPositionRunsFromOneAtTheTopToZeroAtTheBottom) {
    Build(10);  // 1000 units of cells in a 500-unit view
    positions.clear();
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);

    struct Case {
        float position;
        float offset;
    };
    // The offset is (1 - position) times the 500 units that do not fit, so 0.25 gives 375. Each
    // position differs from the one before, starting from 1 at the top; a repeated one would move
    // nothing and might raise no event.
    for (const Case c : {Case{0, 500}, Case{0.5f, 250}, Case{1, 0}, Case{0.25f, 375}}) {
        SCOPED_TRACE(c.position);
        view->setNormalizedPosition({0, c.position});
        EXPECT_NEAR(Offset(), c.offset, 0.01f);
        EXPECT_NEAR(view->normalizedPosition().y, c.position, 0.0001f);
        game.Step();
        ASSERT_FALSE(positions.empty());
        EXPECT_NEAR(positions.back(), c.position, 0.0001f);
        positions.clear();
    }
    game.Steps(3);
    EXPECT_TRUE(positions.empty());  // still: no movement events
}

TEST_F(ScrollViewTest, TheWheelStepsTheListAndStopsAtItsEnds) {
    Build(10);
    view->setScrollSensitivity(40);

    // The wheel is turned over a cell, yet it is the list around it that scrolls: one step of 40
    // units.
    mouse.Wheel("Canvas/list/content/cell5", -1);  // towards the user: further down the list
    EXPECT_FLOAT_EQ(Offset(), 40.0f);
    // Three steps back would be 120 units from an offset of 40; the list stops at 0.
    mouse.Wheel("Canvas/list", 3);
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    for (int i = 0; i < 20; ++i) {
        mouse.Wheel("Canvas/list", -1);
    }
    // Twenty steps ask for 800 units, but 1000 units of cells in a 500-unit view leave only 500 to
    // scroll.
    EXPECT_FLOAT_EQ(Offset(), 500.0f);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollViewTest, CellsAreButtonsThatClickUnlessTheListWasDragged) {
    Build(20);
    mouse.Click("Canvas/list/content/cell6");
    EXPECT_EQ(clicked, (std::vector<int>{6}));
    EXPECT_EQ(Offset(), 0.0f);

    SceneObject& cell = *content->Find("cell2");
    mouse.Press(cell);
    EXPECT_FLOAT_EQ(cell.rect().localScale().x, 0.95f);
    // Window y runs downwards, so -200 pixels move the pointer 100 units up and the list scrolls
    // on to later rows. The cell was pressed first, so the drag has to be taken over from it.
    mouse.MoveTo(mouse.position() + Vec2{0, -200}, 10);
    // The list took the drag: the cell let go of its pressed look.
    EXPECT_EQ(cell.rect().localScale(), (engine::Vec3{1, 1, 1}));
    mouse.Release();

    EXPECT_EQ(clicked, (std::vector<int>{6}));
    // Short of the full 100 units, because the movement that began the drag is not applied.
    EXPECT_GT(Offset(), 80.0f);
}

// ---- Grid layout ----------------------------------------------------------------------------

TEST_F(ScrollViewTest, TheGridPlacesActiveCellsRowByRowFromTheTopAndSizesTheContent) {
    Build(3);  // 12 cells
    grid->setCellSize({80, 60});
    grid->setSpacing({10, 20});
    // As the rectangles below show, the values are left 5, right 5, top 15 and bottom 25.
    grid->setPadding({5, 5, 15, 25});
    grid->setColumns(3);
    content->Find("cell1")->SetActive(false);
    game.Step();

    // 11 active cells in 3 columns: 4 rows. The content's top is y = 0, its left x = -200.
    EXPECT_FLOAT_EQ(content->rect().size().y, 15 + 4 * 60 + 3 * 20 + 25);
    struct Case {
        const char* cell;
        Rect expected;  // in the content's space
    };
    // Columns are 80 + 10 = 90 units apart and rows 60 + 20 = 80. A rectangle's y is its bottom
    // edge, hence the further -60. cell11 is the eleventh active cell, index 10: row 3, column 1,
    // at x = -105 and y = -315.
    const Case cases[] = {
        {"cell0", {-200 + 5, -15 - 60, 80, 60}},
        {"cell2", {-200 + 5 + 90, -15 - 60, 80, 60}},  // cell1 is skipped
        {"cell3", {-200 + 5 + 180, -15 - 60, 80, 60}},
        {"cell4", {-200 + 5, -15 - 80 - 60, 80, 60}},
        {"cell11", {-200 + 5 + 90, -15 - 240 - 60, 80, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const Rect r = content->Find(c.cell)->rect().rectInParent();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }

    grid->setAlignment(engine::GridLayout::Alignment::CENTER);
    game.Step();
    // 3 columns are 260 units wide; the padded width is 390.
    EXPECT_FLOAT_EQ(content->Find("cell0")->rect().rectInParent().x, -200 + 5 + 65);
}

TEST_F(ScrollViewTest, AFlexibleGridFitsAsManyColumnsAsItsWidthHoldsAndSectionsStartNewRows) {
    Build(3);  // 12 cells; the content is 400 units wide
    grid->setCellSize({80, 60});
    grid->setSpacing({10, 20});
    grid->setPadding({5, 5, 15, 25});
    grid->setFlexibleColumns(true);
    // The start at 40 lies beyond the 12 cells and adds neither a row nor a gap: the height below
    // counts only two section gaps.
    grid->setSectionStarts({2, 7, 40});
    grid->setSectionSpacing(30);
    game.Step();

    // (390 + 10) / 90: 4 columns. Rows: 0-1 | 2-5 | 6 | 7-10 | 11, sections before 2 and 7.
    EXPECT_EQ(grid->ColumnCount(), 4);
    const struct {
        const char* cell;
        Vec2 topLeft;
    } cases[] = {
        {"cell1", {-200 + 5 + 90, -15}},
        {"cell2", {-200 + 5, -15 - 80 - 30}},
        {"cell5", {-200 + 5 + 270, -15 - 80 - 30}},
        {"cell6", {-200 + 5, -15 - 160 - 30}},
        {"cell7", {-200 + 5, -15 - 240 - 60}},
        {"cell11", {-200 + 5, -15 - 320 - 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const Rect r = content->Find(c.cell)->rect().rectInParent();
        EXPECT_FLOAT_EQ(r.x, c.topLeft.x);
        EXPECT_FLOAT_EQ(r.yMax(), c.topLeft.y);
    }
    EXPECT_FLOAT_EQ(content->rect().size().y, 15 + 5 * 60 + 4 * 20 + 2 * 30 + 25);

    // Narrower than one cell: still one column.
    grid->setCellSize({500, 60});
    game.Step();
    // (390 + 10) / 510 rounds down to 0; the count must still be at least 1 to place the cells at
    // all.
    EXPECT_EQ(grid->ColumnCount(), 1);
}

TEST_F(WidgetsTest, AGridOutsideAScrollViewKeepsItsHeightUnlessToldToFit) {
    SceneObject& panel = canvas.Element("panel", canvas.root(), Rect{0, 0, 300, 100});
    auto& grid = panel.AddComponent<engine::GridLayout>();
    grid.setColumns(2);
    for (int i = 0; i < 5; ++i) {
        canvas.Box("cell" + std::to_string(i), panel, Rect{});
    }
    game.Step();
    // The five cells need three rows, more than the panel's 100 units, but the height given to the
    // panel stays.
    EXPECT_FLOAT_EQ(panel.rect().size().y, 100);

    grid.setFitHeight(true);
    game.Step();
    // Three rows of the default 100-unit cells, with no spacing or padding.
    EXPECT_FLOAT_EQ(panel.rect().size().y, 300);
}

// ---- Text -----------------------------------------------------------------------------------

// Text textures as wide as half the pixel size per character and 1.25 times as tall.
class FakeRenderer : public engine::Renderer {
public:
    struct Request {
        std::string text;
        float pixelSize;
        bool bold;
    };
    glm::ivec2 outputSize() const override { return {1920, 1080}; }
    engine::TextureInfo Picture(const engine::Sprite&, glm::ivec2) override { return {}; }
    engine::TextureInfo Text(std::string_view text, float pixelSize, bool bold) override {
        // The text is copied, since a string view need not outlive the call.
        requests.push_back({std::string(text), pixelSize, bold});
        // "Tandora" at 40 pixels gives 7 × 20 = 140 by 40 × 1.25 = 50 pixels, the size the
        // placement cases are worked out from.
        return {{7},
                {static_cast<int>(text.size()) * static_cast<int>(pixelSize / 2),
                 static_cast<int>(pixelSize * 1.25f)}};
    }
    void Draw(const engine::DrawList&) override {}

    std::vector<Request> requests;
};

TEST_F(WidgetsTest, TextIsRasterisedAtItsSizeOnScreenAndPlacedByItsAlignment) {
    SceneObject& object = canvas.Element("label", canvas.root(), Rect{100, 100, 400, 100});
    auto& text = object.AddComponent<engine::Text>();
    text.setText("Tandora");
    text.setFontSize(20);
    text.setBold(true);
    text.setColor({1, 0.8f, 0, 1});
    FakeRenderer renderer;

    game.engine().Render(renderer);
    ASSERT_FALSE(renderer.requests.empty());
    EXPECT_EQ(renderer.requests.back().text, "Tandora");
    EXPECT_FLOAT_EQ(renderer.requests.back().pixelSize, 40.0f);  // 20 units at 2 pixels each
    EXPECT_TRUE(renderer.requests.back().bold);

    // The texture is 140 × 50 pixels: 70 × 25 units, in a 400 × 100 rectangle about its centre.
    using A = engine::Text::Alignment;
    struct Case {
        A alignment;
        Vec2 min;
    };
    // The label's rectangle runs from -200 to 200 and -50 to 50 about its centre. Upper left puts
    // the bottom edge at 50 - 25 = 25; lower right puts the left edge at 200 - 70 = 130.
    const Case cases[] = {
        {A::UPPER_LEFT, {-200, 25}},      {A::MIDDLE_CENTER, {-35, -12.5f}},
        {A::LOWER_RIGHT, {130, -50}},     {A::UPPER_CENTER, {-35, 25}},
        {A::MIDDLE_RIGHT, {130, -12.5f}}, {A::LOWER_LEFT, {-200, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text.setAlignment(c.alignment);
        // The drawn rectangle is read only after a render with the new alignment.
        game.engine().Render(renderer);
        EXPECT_EQ(text.drawnRect(), (Rect{c.min.x, c.min.y, 70, 25}));
    }

    // On screen: one quad with the text's texture, tinted, at the label's upper left.
    text.setAlignment(A::UPPER_LEFT);
    game.engine().Render(renderer);
    const engine::DrawList& list = game.engine().drawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture.id, 7u);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[1].position, At(100, 200));  // the upper left corner
    // 70 units right of the upper left corner and 25 below it; canvas y runs upwards, so 200
    // becomes 175.
    EXPECT_EQ(list.vertices[3].position, At(170, 175));  // the lower right one
    // 0.8 of 255 is 204.
    EXPECT_EQ(list.vertices[0].color, (engine::Color32{255, 204, 0, 255}));

    text.setText("");
    game.engine().Render(renderer);
    // With no text there is nothing to draw, not even an empty quad.
    EXPECT_TRUE(game.engine().drawList().batches.empty());
}

}  // namespace
