// Playing without dragging, headless through the event system on the phone screen: a tap lifts a
// picture, a tap on a silhouette sends it there to be judged as a drag let go at the
// silhouette's centre, a tap on the empty board or on the lifted picture puts it back; drags
// and taps mixed; two fingers lifting and placing their own pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "game/GameFinishController.h"
#include "game/UIGameTutorial.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"

namespace {

using engine::Vec2;

// The two verdict clips. A test tells an accepted drop from a wrong one by which of them has
// played, and a quiet put-back by neither having played.
constexpr const char* AcceptSound = "sounds/accept.wav";
constexpr const char* WrongSound = "sounds/wrong.wav";
// One step at 60 frames a second. Waits add a few of these to a duration so that rounding in the
// summed steps cannot stop them just short of its end.
constexpr float Frame = 1.0f / 60.0f;

// Each test gets a fresh fixture, so sound counts and lifted pictures start from nothing. The
// tests act through pointer events and then read the result from the controller, the pictures, the
// audio counts and the saved state.
class TapPlayTest : public ::testing::Test {
public:
    TapPlayTest() {
        // The screen is chosen before the scene starts, so the scene is built for the phone size
        // from its first frame. The result is dereferenced at once, so the name must be one that
        // DeviceScreen knows.
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game.StartMainScene();
        // Level 1: cow, pig and rooster, one slot each.
        game.OpenFromMap(mouse, 0);
    }

    // A running total for the whole test, not the plays since the last check: a test with one
    // accepted and later one more accepted drop would expect 2.
    int Sounds(const char* clip) { return game.audio().PlayCount(clip); }
    CollectionItemState PictureState(const std::string& picture) {
        return PrefsController::Instance().Collection().at(picture).value();
    }
    // The -1 default stands for a key that was never written, which keeps "not stored" apart from
    // a stored state.
    int Stored(const std::string& key) { return game.game().store().GetInt(key, -1); }
    // Only for a picture still on the board, since the lookup gives null once it is gone. Tests
    // that place a picture therefore take their reference first and keep it.
    GameImage& Picture(const char* name) { return *board.Picture(name); }
    void TapPicture(test::ScriptedPointer& pointer, const char* name) {
        pointer.Click(Picture(name).object());
    }
    void TapSilhouette(test::ScriptedPointer& pointer, const char* name) {
        pointer.Click(board.Silhouette(name).object());
    }
    // Compares centres in window coordinates, so picture and slot need not share a parent. The
    // 0.01 allows for float error but not for a visible offset.
    bool AtItsSlot(const char* name) {
        return glm::length(board.WindowCenter(Picture(name).object()) -
                           board.WindowCenter(board.SlotOf(name)->object())) < 0.01f;
    }

    // Declaration order matters: the board is built from the game and both pointers from the
    // board, all before the constructor body opens the level.
    test::HeadlessGame game;
    test::OpenBoard board{game};
    test::ScriptedPointer mouse = board.Finger(engine::PointerInput::MouseId);
    test::ScriptedPointer finger = board.Finger();
};

TEST_F(TapPlayTest, ATapLiftsAPictureWhichGrowsAndShinesUntilItIsPlacedOrPutBack) {
    GameImage& cow = Picture("cow");
    TapPicture(finger, "cow");
    // Runs two frames past the growing animation, so the scale read below is the final one and not
    // a value on the way.
    game.Run(GameImage::ScaleDuration + 2 * Frame);
    EXPECT_TRUE(cow.isLifted());
    // A lift belongs to the pointer that made it, so it is looked up by pointer id.
    EXPECT_EQ(board.controller().LiftedBy(finger.pointerId()), &cow);
    EXPECT_NEAR(cow.scale().x, GameImage::LiftedScale, 1e-4f);
    ASSERT_NE(cow.halo(), nullptr);
    EXPECT_TRUE(cow.halo()->activeSelf());
    EXPECT_TRUE(AtItsSlot("cow")) << "a lifted picture waits over its slot";
    EXPECT_FALSE(board.controller().object().GetComponent<UIGameTutorial>()->running())
        << "the demonstration gives way to a child who has started";

    // A tap with a small wobble, short of the drag threshold, is still a tap: it puts it back.
    const Vec2 at = board.WindowCenter(cow.object());
    finger.Press(at);
    // The wobble is about 3.6 units long (3 across, 2 down the axis), and the press and release
    // still count as one tap.
    finger.MoveTo(at + Vec2(3, -2));
    finger.Release();
    game.Run(GameImage::ScaleDuration + 2 * Frame);
    EXPECT_FALSE(cow.isLifted());
    EXPECT_EQ(cow.scale(), Vec2(1, 1));
    EXPECT_FALSE(cow.halo()->activeSelf());
    EXPECT_EQ(Sounds(WrongSound) + Sounds(AcceptSound), 0);
}

TEST_F(TapPlayTest, APictureTappedDownAgainSettlesIntoItsSlotWithASmallWiggle) {
    GameImage& cow = Picture("cow");
    TapPicture(finger, "cow");
    game.Run(0.5f);
    EXPECT_EQ(game.audio().PlayCount("sounds/pickup.wav"), 1);
    TapPicture(finger, "cow");
    EXPECT_FALSE(cow.isLifted());
    float largestTilt = 0;
    // Stepped by hand instead of with Run, because the tilt is back at zero by the end and only a
    // look at every frame catches its peak.
    for (float t = 0; t < GameController::SettleDuration + 2 * Frame; t += Frame) {
        largestTilt = std::max(largestTilt, std::abs(cow.object().rect().localEulerAngles().z));
        game.Step(Frame);
    }
    // The lower bound proves that the picture visibly tilted, the next line that it never went
    // beyond the set angle.
    EXPECT_GT(largestTilt, 1.0f);
    EXPECT_LE(largestTilt, GameController::SettleAngle);
    EXPECT_FLOAT_EQ(cow.object().rect().localEulerAngles().z, 0.0f);
    EXPECT_EQ(cow.scale(), Vec2(1, 1));
    EXPECT_TRUE(AtItsSlot("cow"));
    EXPECT_EQ(game.audio().PlayCount("sounds/pickup.wav"), 1) << "putting down is silent";
}

// One row of the table: a second tap and the verdict it should bring. Both flags false means the
// picture goes back with no sound.
struct TapAfterLift {
    // Also becomes the end of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    // Where the second tap goes, with the cow lifted.
    std::function<void(TapPlayTest&, test::ScriptedPointer&)> tap;
    bool accepted;
    bool wrong;
};

// GoogleTest finds this by argument type and prints the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const TapAfterLift& tap, std::ostream* out) {
    *out << tap.name;
}

class TapAfterLiftTest : public TapPlayTest, public ::testing::WithParamInterface<TapAfterLift> {};

TEST_P(TapAfterLiftTest, TheNextTapPlacesTheLiftedPictureSendsItBackOrPutsItDown) {
    const TapAfterLift& tap = GetParam();
    GameImage& cow = Picture("cow");
    // Taken before the lift, as the place a picture that is not accepted must return to.
    const Vec2 slot = cow.position();
    TapPicture(finger, "cow");
    ASSERT_TRUE(cow.isLifted());

    tap.tap(*this, finger);
    // Checked before any frame runs: the tap itself ends the lift, even when a flight to a
    // silhouette is only starting.
    EXPECT_FALSE(cow.isLifted());
    EXPECT_EQ(board.controller().LiftedBy(finger.pointerId()), nullptr);
    // Long enough for the flight, the judging and a return to the slot to finish, whichever row is
    // running.
    game.Run(2);

    EXPECT_EQ(Sounds(AcceptSound), tap.accepted ? 1 : 0);
    EXPECT_EQ(Sounds(WrongSound), tap.wrong ? 1 : 0);
    EXPECT_EQ(PictureState("cow"),
              tap.accepted ? CollectionItemState::OPENED : CollectionItemState::CLOSED);
    EXPECT_EQ(Stored("cow"), tap.accepted ? static_cast<int>(CollectionItemState::OPENED) : -1)
        << "a placed picture is handed to the store, nothing else is";
    // An accepted silhouette turns plain white; in the other three rows it must still have a
    // different colour.
    EXPECT_EQ(test::SameColor(board.Silhouette("cow").image()->color(), {1, 1, 1, 1}),
              tap.accepted);
    if (!tap.accepted) {
        // The same object must still be there, not a new picture dealt in its place. The assertion
        // also guards the checks on it below.
        ASSERT_EQ(board.Picture("cow"), &cow);
        EXPECT_FLOAT_EQ(cow.position().x, slot.x);
        EXPECT_FLOAT_EQ(cow.position().y, slot.y);
        EXPECT_EQ(cow.scale(), Vec2(1, 1));
        EXPECT_TRUE(cow.interactable());
        // Still in play: a drag places it as before.
        board.Place(finger, "cow");
        game.Run(0.5f);
        // The rejected tap left this count at 0, so 1 means that exactly this drag was accepted.
        EXPECT_EQ(Sounds(AcceptSound), 1);
    } else {
        EXPECT_EQ(board.Picture("cow"), nullptr) << "level 1 has nothing more to deal";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TapPlay, TapAfterLiftTest,
    ::testing::Values(TapAfterLift{"OnItsOwnSilhouette",
                                   [](TapPlayTest& fixture, test::ScriptedPointer& p) {
                                       fixture.TapSilhouette(p, "cow");
                                   },
                                   true, false},
                      TapAfterLift{"OnAnotherPicturesSilhouette",
                                   [](TapPlayTest& fixture, test::ScriptedPointer& p) {
                                       fixture.TapSilhouette(p, "pig");
                                   },
                                   false, true},
                      TapAfterLift{"OnTheEmptyBoard",
                                   [](TapPlayTest& fixture, test::ScriptedPointer& p) {
                                       // Relies on this board point being clear of pictures and
                                       // silhouettes in level 1; a hit on either would turn this
                                       // row into another one.
                                       p.Click(fixture.board.BoardToWindow({0, 20}));
                                   },
                                   false, false},
                      TapAfterLift{"OnTheLiftedPictureAgain",
                                   [](TapPlayTest& fixture, test::ScriptedPointer& p) {
                                       fixture.TapPicture(p, "cow");
                                   },
                                   false, false}),
    [](const ::testing::TestParamInfo<TapAfterLift>& param) { return param.param.name; });

TEST_F(TapPlayTest, ATapOnASilhouetteIsJudgedAsADragLetGoAtItsCentre) {
    // The carried picture ends its flight exactly where a drag to the silhouette's centre would
    // let it go, and is judged there by the drop's own rule.
    GameImage& cow = Picture("cow");
    TapPicture(finger, "cow");
    TapSilhouette(finger, "cow");
    EXPECT_FALSE(cow.interactable()) << "carried, it cannot be grabbed";
    EXPECT_EQ(Sounds(AcceptSound), 0);
    // Stops two frames before landing. The three frames that follow end one frame after it, so the
    // verdict is pinned to the arrival within that short span.
    game.Run(GameController::CarryDuration - 2 * Frame);
    EXPECT_EQ(PictureState("cow"), CollectionItemState::CLOSED) << "judged on arrival";
    game.Run(3 * Frame);
    EXPECT_EQ(PictureState("cow"), CollectionItemState::OPENED);
    const Vec2 centre = board.Silhouette("cow").position();
    EXPECT_NEAR(cow.position().x, centre.x, 1e-3f);
    EXPECT_NEAR(cow.position().y, centre.y, 1e-3f);
    // Asks the drop rule directly about the same point, tying the tap's verdict to the one a drag
    // would get there.
    EXPECT_TRUE(board.controller().Takes(cow, centre));
}

TEST_F(TapPlayTest, ATapOnASilhouetteWithNothingLiftedDoesNothing) {
    TapSilhouette(finger, "cow");
    game.Run(1);
    EXPECT_EQ(Sounds(WrongSound) + Sounds(AcceptSound), 0);
    EXPECT_TRUE(AtItsSlot("cow"));
    EXPECT_TRUE(Picture("cow").interactable());
}

TEST_F(TapPlayTest, TappingAnotherPictureOrDraggingOnePutsTheLiftedOneBack) {
    GameImage& cow = Picture("cow");
    GameImage& pig = Picture("pig");
    TapPicture(finger, "cow");
    // A pointer holds at most one lifted picture, so lifting the pig has to put the cow down
    // first.
    TapPicture(finger, "pig");
    EXPECT_FALSE(cow.isLifted());
    EXPECT_TRUE(pig.isLifted());
    EXPECT_EQ(board.controller().LiftedBy(finger.pointerId()), &pig);

    // A drag of the rooster puts the pig back and goes on as a drag.
    board.Place(finger, "rooster");
    EXPECT_FALSE(pig.isLifted());
    EXPECT_EQ(board.controller().LiftedBy(finger.pointerId()), nullptr);
    game.Run(1);
    EXPECT_EQ(Sounds(AcceptSound), 1);
    EXPECT_EQ(PictureState("rooster"), CollectionItemState::OPENED);
    EXPECT_TRUE(AtItsSlot("pig"));
    EXPECT_EQ(pig.scale(), Vec2(1, 1));

    // A drag of the lifted picture itself takes it over: held, not lifted, and judged as a drag.
    TapPicture(finger, "pig");
    // Aimed at the wrong silhouette on purpose: the wrong sound proves the drag was judged, where
    // a mere put-back would be silent.
    board.Drag(finger, "pig", board.Silhouette("cow").object());
    EXPECT_FALSE(pig.isLifted());
    game.Run(1);
    EXPECT_EQ(Sounds(WrongSound), 1);
    EXPECT_TRUE(AtItsSlot("pig"));
}

TEST_F(TapPlayTest, TwoFingersEachLiftAndPlaceTheirOwnPicture) {
    // Needs a pointer id of its own, because lifts are kept per pointer; with the same id the
    // second tap would put the cow back.
    test::ScriptedPointer second = board.Finger(engine::PointerInput::FirstFingerId + 1);
    TapPicture(finger, "cow");
    TapPicture(second, "pig");
    EXPECT_TRUE(Picture("cow").isLifted());
    EXPECT_TRUE(Picture("pig").isLifted());
    EXPECT_EQ(board.controller().LiftedBy(finger.pointerId()), &Picture("cow"));
    EXPECT_EQ(board.controller().LiftedBy(second.pointerId()), &Picture("pig"));

    // Each finger's tap on a silhouette sends its own picture.
    TapSilhouette(second, "pig");
    // The fingers place in the opposite order to lifting, so a controller that remembered only the
    // latest lift would fail here.
    TapSilhouette(finger, "cow");
    game.Run(1);
    EXPECT_EQ(Sounds(AcceptSound), 2);
    EXPECT_EQ(Sounds(WrongSound), 0);
    EXPECT_EQ(PictureState("cow"), CollectionItemState::OPENED);
    EXPECT_EQ(PictureState("pig"), CollectionItemState::OPENED);
    EXPECT_EQ(PictureState("rooster"), CollectionItemState::CLOSED);
}

TEST_F(TapPlayTest, ATapOnAFlyingPictureIsIgnored) {
    GameImage& cow = Picture("cow");
    // A drop on the wrong silhouette sends the cow flying home, which is the state this test
    // needs. The assertion below confirms it is in flight before the tap.
    board.Drag(finger, "cow", board.Silhouette("pig").object());
    ASSERT_FALSE(cow.interactable());
    test::ScriptedPointer second = board.Finger(engine::PointerInput::FirstFingerId + 1);
    second.Click(cow.object());
    EXPECT_FALSE(cow.isLifted());
    game.Run(1);
    // Still one wrong sound, from the drag alone: the tap in flight neither added a verdict nor
    // stopped the return.
    EXPECT_EQ(Sounds(WrongSound), 1);
    EXPECT_TRUE(AtItsSlot("cow"));
}

TEST_F(TapPlayTest, ALevelPlayedByTapsAloneCompletesAndIsSaved) {
    for (const char* name : {"cow", "pig", "rooster"}) {
        TapPicture(mouse, name);
        TapSilhouette(mouse, name);
        // Lets each picture land and be judged before the next is tapped; the level can finish
        // only after the third verdict.
        game.Run(0.6f);
    }
    EXPECT_EQ(Sounds(AcceptSound), 3);
    EXPECT_TRUE(game.Get<GameFinishController>().object().activeSelf());
    EXPECT_EQ(PrefsController::Instance().levels()[0].value(), LevelCompletion::COMPLETED);
}

// ---- The glow where a drop would be taken ---------------------------------------------------

class GlowPointTest : public TapPlayTest, public ::testing::WithParamInterface<test::EdgePoint> {};

TEST_P(GlowPointTest, TheHeldPicturesOwnSilhouetteGlowsExactlyWhereTheDropWouldBeTaken) {
    GameImage& cow = Picture("cow");
    // Each edge point lies just inside or outside the limit and carries the expected answer, so
    // glow and verdict are compared where they could most easily disagree.
    board.HoldAt(finger, cow, GetParam().at(board.Silhouette("cow").rect()));
    // The glow is brought up to date by a frame, so one must run after the pointer has moved.
    game.Step();
    EXPECT_EQ(board.Silhouette("cow").glowing(), GetParam().inside);
    for (const char* other : {"pig", "rooster"}) {
        EXPECT_FALSE(board.Silhouette(other).glowing()) << other;
    }

    // Let go there: taken exactly where it glowed.
    finger.Release();
    EXPECT_FALSE(board.Silhouette("cow").glowing()) << "no picture is held any more";
    game.Run(0.5f);
    EXPECT_EQ(Sounds(AcceptSound), GetParam().inside ? 1 : 0);
    // Outside the limit the drop counts as wrong, not as a silent put-back, so exactly one of the
    // two sounds plays for every point.
    EXPECT_EQ(Sounds(WrongSound), GetParam().inside ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(TapPlay, GlowPointTest, ::testing::ValuesIn(test::SilhouetteEdgePoints()),
                         [](const ::testing::TestParamInfo<test::EdgePoint>& param) {
                             return param.param.name;
                         });

TEST_F(TapPlayTest, TheGlowNeverShowsOnAWrongSilhouetteWhileAPictureIsDraggedOverIt) {
    finger.Press(Picture("cow").object());
    // Moves in ten parts, so the picture is carried across the board as in a real drag instead of
    // jumping to its goal.
    finger.MoveTo(board.Silhouette("pig").object(), 10);
    game.Step();
    for (const char* name : {"cow", "pig", "rooster"}) {
        EXPECT_FALSE(board.Silhouette(name).glowing()) << name;
    }
    finger.MoveTo(board.Silhouette("cow").object(), 10);
    game.Step();
    EXPECT_TRUE(board.Silhouette("cow").glowing());
    EXPECT_FALSE(board.Silhouette("pig").glowing());
    finger.Release();
}

TEST_F(TapPlayTest, ALiftedPictureGlowsOnItsSilhouetteWhileTheMouseIsOverIt) {
    TapPicture(mouse, "cow");
    game.Step();
    EXPECT_FALSE(board.Silhouette("cow").glowing()) << "over the picture itself";
    // Moves the mouse with no button down. The cow stays lifted, and the pointer's position alone
    // decides about the glow.
    mouse.PushMove(board.Silhouette("pig").object());
    game.Step();
    for (const char* name : {"cow", "pig", "rooster"}) {
        EXPECT_FALSE(board.Silhouette(name).glowing()) << name;
    }
    // The whole silhouette says "here": a tap anywhere on it sends the cow to its centre.
    const engine::Rect own = board.WindowRect(board.Silhouette("cow").object());
    // Two units in from the corner of the silhouette's window rectangle: for a corner at (100,
    // 200) the mouse goes to (102, 202), far from the centre but still on it.
    mouse.PushMove(own.min() + Vec2(2, 2));
    game.Step();
    EXPECT_TRUE(board.Silhouette("cow").glowing());
    EXPECT_FALSE(board.Silhouette("pig").glowing());
    mouse.PushMove(board.BoardToWindow({0, 20}));
    game.Step();
    EXPECT_FALSE(board.Silhouette("cow").glowing());

    // A finger's lifted picture has no point to glow at until the finger taps.
    TapPicture(finger, "pig");
    game.Step();
    EXPECT_FALSE(board.Silhouette("pig").glowing());
    // The cow is still the mouse's lifted picture although the finger has lifted the pig since, so
    // this tap sends the cow.
    TapSilhouette(mouse, "cow");
    EXPECT_FALSE(board.Silhouette("cow").glowing()) << "carried, it is no longer held";
}

}  // namespace
