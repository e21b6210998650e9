// The keyboard's focus: arrows and Tab move it over what can be pressed now, Enter and Space
// press, the first key only shows the ring and a pointer press hides it.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Slider.h"
#include "support/CanvasScene.h"
#include "support/ScriptedKeyboard.h"
#include "support/ScriptedPointer.h"
#include "support/TestEngine.h"

using engine::Rect;
using engine::SceneObject;
using Key = engine::KeyInput::Key;

namespace {

// In this canvas y grows upwards: A and B form the upper row at y 400, C, D and E the lower one
// near 200. A click appends the button's name to clicked, so one string shows which buttons were
// pressed and in what order.
class FocusTest : public ::testing::Test {
protected:
    FocusTest() {
        // Two rows; E sits a little lower than C and D but in their row.
        for (const auto& [name, area] :
             {std::pair{"A", Rect{100, 400, 100, 60}}, std::pair{"B", Rect{400, 400, 100, 60}},
              std::pair{"C", Rect{100, 200, 100, 60}}, std::pair{"D", Rect{250, 200, 100, 60}},
              std::pair{"E", Rect{400, 185, 100, 60}},
              std::pair{"Covered", Rect{600, 200, 100, 60}},
              std::pair{"Locked", Rect{600, 400, 100, 60}}}) {
            SceneObject& object = canvas.Box(name, area);
            object.AddComponent<engine::Button>().onClick().Subscribe(
                [this, n = std::string(name)] { clicked += n; });
        }
        // Locked lies right of B, where an arrow or Tab would reach it if it could be pressed.
        canvas.root().Find("Locked")->GetComponent<engine::Button>()->setInteractable(false);
        // An overlay over the covered button takes its presses, so the keys cannot reach it.
        canvas.Box("Overlay", Rect{580, 150, 200, 150}, {0, 0, 0, 0.5f});
        ring = &canvas.Element("Ring", canvas.root(), Rect{}).AddComponent<engine::FocusRing>();
        game.Step();
    }

    std::string Focused() const {
        SceneObject* object = keys.focused();
        return object != nullptr ? object->name() : "nothing";
    }
    void FocusOn(const char* name) {
        game.engine().eventSystem().focus().SetFocus(canvas.root().Find(name));
    }

    test::TestEngine game;
    test::CanvasScene canvas{game, 2.0f};
    // Press runs frames through this callback, which is why the tests read the focus right after a
    // key without a Step of their own.
    test::ScriptedKeyboard keys{game.engine(), [this](float dt) { game.Step(dt); }};
    test::ScriptedPointer mouse{game};
    engine::FocusRing* ring = nullptr;
    std::string clicked;
};

TEST_F(FocusTest, TheFirstKeyOnlyShowsTheRingThenTabGoesInReadingOrderOverWhatCanBePressed) {
    EXPECT_FALSE(keys.ringVisible());
    EXPECT_EQ(ring->target(), nullptr);
    keys.Press(Key::ENTER);
    EXPECT_TRUE(keys.ringVisible());
    EXPECT_EQ(Focused(), "A");
    EXPECT_EQ(clicked, "") << "the first key presses nothing";
    EXPECT_EQ(ring->target(), canvas.root().Find("A"));

    // Starts with A, then five Tabs append B, C, D, E and A again; Covered and Locked are passed
    // over.
    std::string order = Focused();
    for (int i = 0; i < 5; ++i) {
        keys.Press(Key::TAB);
        order += Focused();
    }
    EXPECT_EQ(order, "ABCDEA") << "rows from the top, left to right, round again";
    keys.Press(Key::TAB, true);
    EXPECT_EQ(Focused(), "E") << "Shift+Tab goes back";
}

TEST_F(FocusTest, ArrowsMoveToTheNearestInTheirDirectionAndStopAtTheEdge) {
    struct Case {
        const char* from;
        Key key;
        const char* to;
    };
    // By centres, E (450, 215) is 15 below D (300, 230) yet still counts as right of it. A and B
    // are equally far from D, and A comes first in reading order. B and E stay put on Right
    // because Locked and Covered beyond them cannot be pressed.
    const Case cases[] = {
        {"A", Key::RIGHT, "B"}, {"A", Key::DOWN, "C"},  {"A", Key::LEFT, "A"},  {"A", Key::UP, "A"},
        {"C", Key::RIGHT, "D"}, {"D", Key::RIGHT, "E"}, {"D", Key::UP, "A"},    {"E", Key::UP, "B"},
        {"B", Key::DOWN, "E"},  {"E", Key::RIGHT, "E"}, {"B", Key::RIGHT, "B"}, {"C", Key::UP, "A"},
    };
    // Uses up the first key, which would otherwise show the ring in the first case instead of
    // moving to B.
    keys.Press(Key::TAB);
    for (const Case& c : cases) {
        FocusOn(c.from);
        keys.Press(c.key);
        EXPECT_EQ(Focused(), c.to) << "from " << c.from;
    }
    EXPECT_EQ(clicked, "");
}

TEST_F(FocusTest, EnterAndSpacePressTheFocusedButtonAndAPointerPressHidesTheRing) {
    // As the first key, Down shows the ring on A and does not move to C, so Enter presses A. Right
    // then goes to B, which Space presses.
    keys.Press(Key::DOWN);
    keys.Press(Key::ENTER);
    keys.Press(Key::RIGHT);
    keys.Press(Key::SPACE);
    EXPECT_EQ(clicked, "AB");

    // The point lies inside C, which spans 100 to 200 by 200 to 260; the focus stays on B.
    mouse.Click(canvas.WindowPoint({110, 210}));
    EXPECT_EQ(clicked, "ABC");
    EXPECT_FALSE(keys.ringVisible()) << "a pointer press hides the ring";
    EXPECT_EQ(ring->target(), nullptr);
    EXPECT_EQ(ring->mesh().triangleCount(), 0);
    // The next key shows it again where it was, and presses nothing.
    keys.Press(Key::ENTER);
    EXPECT_TRUE(keys.ringVisible());
    EXPECT_EQ(Focused(), "B");
    EXPECT_EQ(clicked, "ABC");
    EXPECT_GT(ring->mesh().triangleCount(), 0);
}

TEST_F(FocusTest, WhenTheFocusedButtonGoesAwayTheFocusMovesToTheNearestOne) {
    keys.Press(Key::TAB);
    FocusOn("D");
    canvas.root().Find("D")->SetActive(false);
    game.Step();
    // The gap to either neighbour is 50: C ends at 200 and D starts at 250, D ends at 350 and E
    // starts at 400.
    EXPECT_EQ(Focused(), "C") << "C and E are as near; C comes first in reading order";
    canvas.root().Find("C")->GetComponent<engine::Button>()->setInteractable(false);
    game.Step();
    EXPECT_EQ(Focused(), "A") << "straight above C, nearer than E";
}

TEST_F(FocusTest, AFocusedSliderTakesLeftAndRightAndLetsUpAndDownMoveTheFocus) {
    SceneObject& track = canvas.Box("Volume", Rect{100, 50, 300, 40});
    auto& slider = track.AddComponent<engine::Slider>();
    slider.SetValueWithoutNotify(0.5f);
    int changes = 0;
    slider.onValueChanged().Subscribe([&](float) { ++changes; });
    game.Step();
    keys.Press(Key::TAB);
    FocusOn("Volume");
    keys.Press(Key::RIGHT);
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    keys.Press(Key::LEFT);
    keys.Press(Key::LEFT);
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
    // One Right and two Left, each a step of 0.1, make three notices; taking the focus made none.
    EXPECT_EQ(changes, 3);
    // From 0.4, four presses reach 0 and the other four change nothing, nor do they move the focus
    // off the slider.
    for (int i = 0; i < 8; ++i) {
        keys.Press(Key::LEFT);
    }
    EXPECT_EQ(slider.value(), 0.0f) << "clamped to the range";
    EXPECT_EQ(Focused(), "Volume");
    keys.Press(Key::UP);
    // The slider's centre is at x 250, so D at 300 is 50 to the side and C at 150 is 100.
    EXPECT_EQ(Focused(), "D") << "the nearest above the slider's centre";
}

}  // namespace
