// Whole levels played headless with scripted fingers through the event system, on the phone
// screen: drops that are right, wrong, on the edges and on other silhouettes, drags during a
// flight, two fingers at once, refills and retired slots, the level-finished overlay and its
// buttons, the drag demonstration, and what is saved after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "engine/scene/Camera.h"
#include "game/GameFinishController.h"
#include "game/UIGameTutorial.h"
#include "menu/MainMenu.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"

namespace {

using engine::Vec2;

// Plays levels by pressing, moving and releasing scripted pointers, then reads the outcome from
// the scene, the counted sounds, the preferences in memory and the saved file. LevelPlayTest is
// the common base: it starts the main scene, opens levels and steps frames until a condition
// holds, and PlayToTheEnd and CompleteAndWaitForButtons build on that to finish a level. The
// fixtures for wrong drops, silhouette edges and put-away pictures add a parameter to this base,
// while FollowTheFingerTest holds its own game because its screen changes from case to case. A
// level has to be open before the helpers that work on the board are used.
constexpr const char* AcceptSound = "sounds/accept.wav";
constexpr const char* WrongSound = "sounds/wrong.wav";
constexpr const char* WonSound = "sounds/won.wav";
constexpr const char* NotYetSound = "sounds/notyet.wav";
constexpr const char* PickUpSound = "sounds/pickup.wav";
constexpr const char* LandSound = "sounds/land.wav";
// Also the unit of the tolerances below: 2.5f * Frame, about 0.042 s, allows for a motion that is
// seen to end a frame or two after its nominal time.
constexpr float Frame = 1.0f / 60.0f;

// The first level: cow, pig and rooster, one slot each.
constexpr int FirstLevel = 0;
// The sixth level: three slots for five pictures.
constexpr int RefillLevel = 5;

// GoogleTest builds a new fixture for each test, so the game, the board and the pointers are made
// anew and the sound counts start from zero.
class LevelPlayTest : public ::testing::Test {
protected:
    LevelPlayTest() {
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game.StartMainScene();
    }

    SceneController& navigator() { return game.navigator(); }
    GameFinishController& overlay() { return game.Get<GameFinishController>(); }
    // The component sits on the open level's own object and is dereferenced at once, so call this
    // only on a level that has a demonstration.
    UIGameTutorial& demonstration() {
        return *board.controller().object().GetComponent<UIGameTutorial>();
    }

    void Tap(const std::string& path) { mouse.Click(std::string_view(path)); }
    // Opens a level by tapping its button on the map, as a child does.
    void TapLevelOnMap(int level) { game.OpenFromMap(mouse, level); }
    // Opens a level at once, whatever the map offers, as --level with --unlock-all does.
    void OpenLevel(int level) {
        // Opening by itself passes no time here; the step after it gives the new board one frame
        // before a test looks at it.
        navigator().OpenLevel(level);
        game.Step();
    }

    // Counts from the start of the game and not from the last call, so a test compares totals or
    // remembers an earlier count.
    int Sounds(const char* clip) { return game.audio().PlayCount(clip); }
    LevelCompletion LevelState(int level) {
        // Reads the live value the game works with. Stored and Saved below look further down, at
        // the store and at the written file, which may lag behind it.
        return PrefsController::Instance().levels()[level].value();
    }
    CollectionItemState PictureState(const std::string& picture) {
        return PrefsController::Instance().Collection().at(picture).value();
    }
    // What the store holds for a key (not yet flushed to the file), or -1.
    int Stored(const std::string& key) { return game.game().store().GetInt(key, -1); }
    int Saved(const std::string& key) {
        // A null document and a key missing from the file both give -1, so "never saved" needs no
        // case of its own in the tests.
        const nlohmann::json prefs = test::SavedPrefs(game);
        return prefs.is_null() ? -1 : prefs["int"].value(key, -1);
    }
    // Steps frames until `done` holds; returns the game time it took, or a negative value after
    // `limit` seconds.
    float StepUntil(const std::function<bool()>& done, float limit = 10) {
        // The condition is asked before the first step, so one that already holds returns 0 and
        // moves no time. After that it is asked once per frame, which lets callers also sample a
        // value inside it, such as the largest tilt so far.
        const double start = game.world().time().time();
        while (!done()) {
            // The limit is measured in game time, so it does not depend on how fast the machine
            // runs. The -1 falls outside the ranges that callers expect; callers that drop the
            // result rely on their next expectation to show the timeout.
            if (game.world().time().time() - start > limit) {
                return -1;
            }
            game.Step(Frame);
        }
        return static_cast<float>(game.world().time().time() - start);
    }
    // Places every picture of the open level, one after the other, until the level completes.
    void PlayToTheEnd() {
        // Goes in the order of dealing, so a picture that waits for a slot comes after those that
        // free one: with three slots for five pictures, picture 3 appears once picture 0 has
        // landed.
        const std::vector<engine::Sprite> pictures = board.layout().sprites();
        for (const engine::Sprite& picture : pictures) {
            StepUntil([&] {
                // A picture not yet dealt is null, a refill is inactive while its slot still
                // fades, and a flying picture is not interactable. A press in one of these states
                // would drag nothing, so all three are waited out.
                GameImage* image = board.Picture(picture.name);
                return image != nullptr && image->isActiveAndEnabled() && image->interactable();
            });
            board.Place(finger, picture.name);
        }
        // The last picture is still flying when its drop is over, and the level completes only as
        // it lands; two seconds bound that wait.
        StepUntil([&] { return overlay().object().activeSelf(); }, 2);
    }
    // Completes the open level and waits for the overlay's buttons.
    void CompleteAndWaitForButtons() {
        PlayToTheEnd();
        // The buttons come after the celebration and the dimming, so this wait uses the longer
        // default limit of ten seconds.
        StepUntil([&] { return overlay().menuNode()->activeSelf(); });
    }

    // The order of these members matters: the board is built from the game and the pointers from
    // the board.
    test::HeadlessGame game;
    test::OpenBoard board{game};
    // The mouse taps the map and the menus while the finger handles pictures. With separate
    // pointer ids, a button can be tapped while the finger is still down on a picture.
    test::ScriptedPointer mouse = board.Finger(engine::PointerInput::MouseId);
    test::ScriptedPointer finger = board.Finger();
};

// ---- Drops ----------------------------------------------------------------------------------

TEST_F(LevelPlayTest, APressLiftsAtOnceADragKeepsItLiftedAndTheLetGoPutsItDown) {
    TapLevelOnMap(FirstLevel);
    GameImage& pig = *board.Picture("pig");
    const Vec2 start = board.WindowCenter(pig.object());
    finger.Press(start);
    EXPECT_TRUE(pig.isLifted()) << "lifted in the frame of the press";
    EXPECT_TRUE(pig.halo()->activeSelf());
    EXPECT_TRUE(pig.liftShadow()->activeSelf());
    EXPECT_EQ(Sounds(PickUpSound), 1);
    // The growth takes ScaleDuration; two frames more make sure its last step has run before the
    // size is compared.
    game.Run(GameImage::ScaleDuration + 2 * Frame);
    EXPECT_NEAR(pig.scale().x, GameImage::LiftedScale, 1e-4f) << "grown while pressed";

    // Moves far enough for the press to become a drag. That change must not lift the picture a
    // second time, hence the pick-up count that stays at one.
    finger.MoveTo(start + Vec2(120, -200), 6);
    EXPECT_TRUE(pig.isDragging());
    EXPECT_TRUE(pig.isLifted()) << "the drag keeps the look";
    EXPECT_TRUE(pig.liftShadow()->activeSelf());
    EXPECT_NEAR(pig.scale().x, GameImage::LiftedScale, 1e-4f);
    EXPECT_EQ(Sounds(PickUpSound), 1) << "one pick-up for one press";
    // LiftedBy answers for a picture picked up by a tap and carried without holding; one under a
    // pressed finger is not reported there.
    EXPECT_EQ(board.controller().LiftedBy(finger.pointerId()), nullptr) << "held, not tapped";

    finger.Release();
    EXPECT_FALSE(pig.isLifted());
    EXPECT_FALSE(pig.liftShadow()->activeSelf());
    game.Run(0.5f);
    EXPECT_EQ(pig.scale(), Vec2(1, 1));
    // Compared exactly, not within a tolerance: the flight has to end on the slot's own value, or
    // small errors would add up over repeated drops.
    EXPECT_EQ(board.WindowCenter(pig.object()), start);
    EXPECT_EQ(Sounds(WrongSound), 1);
}

TEST_F(LevelPlayTest, ALandingPopsThePlacedPictureWithTheLandingSoundUnderTheChime) {
    TapLevelOnMap(FirstLevel);
    DestinationPosition& silhouette = board.Silhouette("cow");
    // The pop scales the image's object inside the silhouette. That is the object watched here,
    // while the silhouette's own scale is expected to stay at 1.
    engine::SceneObject& shape = silhouette.image()->object();
    board.Place(finger, "cow");
    StepUntil([&] { return Sounds(AcceptSound) == 1; });
    EXPECT_EQ(Sounds(LandSound), 1) << "the landing sound, in the frame of the chime";

    // Frame by frame: up past its size, back to exactly its size, one peak between.
    std::vector<float> scales{shape.rect().localScale().x};
    // With the sample taken at the landing this gives 21 values, index 0 to 20. The loop must
    // outlast PopDuration, because the value at frames + 1 is read below.
    for (int i = 0; i < 20; ++i) {
        game.Step(Frame);
        scales.push_back(shape.rect().localScale().x);
    }
    const auto peak = std::max_element(scales.begin(), scales.end());
    EXPECT_NEAR(*peak, DestinationPosition::PopScale, 0.01f);
    EXPECT_GT(peak - scales.begin(), 1) << "it rises over a few frames";
    // peak + 1 is an end iterator, so the peak itself belongs to the rising half; the second check
    // starts from it again. Together they rule out a second bump.
    EXPECT_TRUE(std::is_sorted(scales.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, scales.end(), std::greater<>()));
    // Rounded, because a float quotient may fall just short of a whole number and would then lose
    // a frame. A pop of 0.2 s, for example, gives 12, and sample 13 must be at rest.
    const int frames = static_cast<int>(std::lround(DestinationPosition::PopDuration / Frame));
    EXPECT_FLOAT_EQ(scales[frames + 1], 1.0f) << "settled by the end of the pop";
    EXPECT_EQ(silhouette.scale(), Vec2(1, 1)) << "the silhouette itself keeps its size";
}

TEST_F(LevelPlayTest, ACorrectDropFliesThePictureHomeTurnsItsSilhouetteToColourAndGainsIt) {
    TapLevelOnMap(FirstLevel);
    DestinationPosition& silhouette = board.Silhouette("cow");
    ASSERT_TRUE(test::SameColor(silhouette.image()->color(), DestinationPosition::Dark));
    ASSERT_EQ(PictureState("cow"), CollectionItemState::CLOSED);

    // Let go a little off the silhouette's centre, so that the flight home shows.
    const Vec2 home = silhouette.position();
    // Half the size would reach the edge, so 0.3 of it on both axes is still inside the silhouette
    // and yet leaves a stretch of flight to measure.
    const Vec2 dropAt = home + silhouette.size() * 0.3f;
    board.Drag(finger, "cow", board.BoardToWindow(dropAt));
    GameImage* cow = board.Picture("cow");
    ASSERT_NE(cow, nullptr);
    // At the drop the picture is already out of reach, gained and stored; the chime and the colour
    // follow at the landing. Leaving the level during the flight would therefore not lose it.
    EXPECT_FALSE(cow->interactable());
    EXPECT_EQ(Sounds(AcceptSound), 0) << "the accept sound waits for the landing";
    EXPECT_EQ(PictureState("cow"), CollectionItemState::OPENED);
    EXPECT_EQ(Stored("cow"), static_cast<int>(CollectionItemState::OPENED))
        << "the gained picture is handed to the store at the drop";

    game.Steps(4);
    const Vec2 midFlight = board.Picture("cow")->position();
    // Four frames in, at least a tenth of the way is done and more than one unit remains, which
    // shows that the picture flies and does not jump.
    EXPECT_LT(glm::length(midFlight - home), glm::length(dropAt - home) * 0.9f);
    EXPECT_GT(glm::length(midFlight - home), 1.0f);

    const float landing = StepUntil([&] { return Sounds(AcceptSound) == 1; });
    // The wait started after four frames of flight had been stepped, so they are added back to get
    // the whole duration.
    EXPECT_NEAR(landing + 4 * Frame, GameController::ApplyDuration, 2.5f * Frame);
    EXPECT_TRUE(test::SameColor(silhouette.image()->color(), {1, 1, 1, 1}));
    EXPECT_EQ(Sounds(WrongSound), 0);
    // Level 1 has a slot per picture: nothing is left to deal, so the picture and its slot go.
    EXPECT_EQ(board.Picture("cow"), nullptr);
    SourcePosition& slot = board.Slot(0);
    game.Run(SourcePosition::FadeDuration + 2 * Frame);
    EXPECT_FALSE(slot.active());
    EXPECT_EQ(slot.image()->color().a, 0.0f);
    // One picture of three is placed, so the level must not count as completed, nor the overlay
    // appear.
    EXPECT_EQ(LevelState(FirstLevel), LevelCompletion::CURRENT);
    EXPECT_FALSE(overlay().object().activeSelf());
}

// The place is a function and not a point, because it depends on the laid-out board, while the
// parameters are made before a game exists.
struct WrongDrop {
    const char* name;
    // Where the cow is let go, in window pixels.
    std::function<Vec2(const test::OpenBoard&)> where;
};

void PrintTo(const WrongDrop& drop, std::ostream* out) {
    *out << drop.name;
}

// The first base brings the game and its helpers, the second only GetParam(), so these cases run
// on the same setup as the plain tests.
class WrongDropTest : public LevelPlayTest, public ::testing::WithParamInterface<WrongDrop> {};

TEST_P(WrongDropTest, AWrongDropSoundsAndFliesThePictureBackToItsSlotOverAFifthOfASecond) {
    TapLevelOnMap(FirstLevel);
    GameImage& cow = *board.Picture("cow");
    const Vec2 slot = cow.position();

    board.Drag(finger, "cow", GetParam().where(board));
    const Vec2 dropped = cow.position();
    // Makes sure that the drop really is away from the slot; otherwise the checks on the way back
    // would pass without a flight.
    ASSERT_GT(glm::length(dropped - slot), 50.0f);
    EXPECT_EQ(Sounds(WrongSound), 1);
    EXPECT_FALSE(cow.interactable());

    // Counted from the let-go: the picture becomes interactable again when the flight is over,
    // which makes that the mark of its end.
    const float back = StepUntil([&] { return cow.interactable(); });
    EXPECT_NEAR(back, GameController::BackDuration, 2.5f * Frame);
    EXPECT_FLOAT_EQ(cow.position().x, slot.x);
    EXPECT_FLOAT_EQ(cow.position().y, slot.y);
    EXPECT_EQ(cow.scale(), Vec2(1, 1));

    // One second more, to catch a chime, a second wrong sound or a change of state that comes
    // late.
    game.Run(1);
    EXPECT_EQ(Sounds(AcceptSound), 0);
    EXPECT_EQ(Sounds(WrongSound), 1);
    for (const char* picture : {"cow", "pig", "rooster"}) {
        EXPECT_TRUE(
            test::SameColor(board.Silhouette(picture).image()->color(), DestinationPosition::Dark))
            << picture;
        EXPECT_EQ(PictureState(picture), CollectionItemState::CLOSED) << picture;
        // -1 means that the store has no entry at all: a wrong drop writes nothing, not even the
        // closed state.
        EXPECT_EQ(Stored(picture), -1) << picture;
    }
    EXPECT_EQ(board.SlotOf("cow"), &board.Slot(0)) << "the cow is still to be placed";
}

INSTANTIATE_TEST_SUITE_P(
    LevelPlay, WrongDropTest,
    ::testing::Values(WrongDrop{"OnAnotherPicturesSilhouette",
                                [](const test::OpenBoard& b) {
                                    return b.WindowCenter(b.Silhouette("pig").object());
                                }},
                      WrongDrop{"OnTheEmptyBoard",
                                [](const test::OpenBoard& b) {
                                    return b.BoardToWindow({0, 20});
                                }},
                      WrongDrop{"BeyondTheScreensEdge",
                                [](const test::OpenBoard& b) {
                                    // Lies 150 pixels left of the window, at the height of the
                                    // cow's own silhouette, so the drop is wrong only because of
                                    // how far out it is sideways.
                                    return Vec2(-150,
                                                b.WindowCenter(b.Silhouette("cow").object()).y);
                                }}),
    [](const ::testing::TestParamInfo<WrongDrop>& param) { return param.param.name; });

// Each parameter holds a function that finds its point on a given rectangle, and the verdict
// expected there.
class EdgeDropTest : public LevelPlayTest, public ::testing::WithParamInterface<test::EdgePoint> {};

// The rule is a half-open rectangle: for a width from 0 to 100, x = 0 is inside and x = 100 is
// not. Two silhouettes sharing an edge therefore never both claim a drop on it.
TEST_P(EdgeDropTest, OnlyTheLeftAndBottomEdgesOfASilhouetteBelongToIt) {
    TapLevelOnMap(FirstLevel);
    const Vec2 at = GetParam().at(board.Silhouette("cow").rect());
    GameImage& cow = *board.Picture("cow");
    board.HoldAt(finger, cow, at);
    finger.Release();
    game.Run(0.5f);

    // Exactly one of the two sounds is expected, so a drop that is judged twice, or not at all,
    // fails as well.
    const bool accepted = GetParam().inside;
    EXPECT_EQ(Sounds(AcceptSound), accepted ? 1 : 0);
    EXPECT_EQ(Sounds(WrongSound), accepted ? 0 : 1);
    EXPECT_EQ(PictureState("cow"),
              accepted ? CollectionItemState::OPENED : CollectionItemState::CLOSED);
}

INSTANTIATE_TEST_SUITE_P(LevelPlay, EdgeDropTest, ::testing::ValuesIn(test::SilhouetteEdgePoints()),
                         [](const ::testing::TestParamInfo<test::EdgePoint>& param) {
                             return param.param.name;
                         });

TEST_F(LevelPlayTest, ADragBegunWhileThePictureFliesIsIgnoredToItsEnd) {
    TapLevelOnMap(FirstLevel);
    GameImage& cow = *board.Picture("cow");
    const Vec2 slot = cow.position();
    // A wrong drop, made only to set the cow flying; the assertion after it confirms that the
    // flight is under way when the second finger comes down.
    board.Drag(finger, "cow", board.WindowCenter(board.Silhouette("pig").object()));
    ASSERT_FALSE(cow.interactable());

    // A second finger catches the cow on its way back and drags it onto its own silhouette.
    test::ScriptedPointer second = board.Finger(engine::PointerInput::FirstFingerId + 1);
    second.Press(board.WindowCenter(cow.object()));
    // Thirty steps outlast the flight back, so the cow becomes draggable again while this finger
    // is still moving. The drag must stay ignored even then, because it began at the wrong time.
    second.MoveTo(board.WindowCenter(board.Silhouette("cow").object()), 30);
    EXPECT_FALSE(cow.isDragging());
    EXPECT_FLOAT_EQ(cow.position().x, slot.x) << "the flight ended where it was going";
    EXPECT_FLOAT_EQ(cow.position().y, slot.y);
    second.Release();
    game.Run(0.5f);

    EXPECT_EQ(Sounds(WrongSound), 1) << "the ignored drag was not judged";
    EXPECT_EQ(Sounds(AcceptSound), 0);
    EXPECT_FLOAT_EQ(cow.position().x, slot.x);
    EXPECT_EQ(PictureState("cow"), CollectionItemState::CLOSED);
    // Landed, the cow can be dragged again.
    board.Place(finger, "cow");
    // Enough time for the flight home, since the chime sounds only at the landing.
    game.Run(0.5f);
    EXPECT_EQ(Sounds(AcceptSound), 1);
}

TEST_F(LevelPlayTest, TwoFingersDragTwoPicturesAtOnceAndEachIsJudgedOnItsOwn) {
    TapLevelOnMap(FirstLevel);
    GameImage& cow = *board.Picture("cow");
    GameImage& pig = *board.Picture("pig");
    const Vec2 pigSlot = pig.position();
    test::ScriptedPointer second = board.Finger(engine::PointerInput::FirstFingerId + 1);

    // PushDown leaves the stepping to StepFrame below, so both presses arrive in the same frame.
    // Press would step in between, and the fingers would come down one after the other.
    finger.PushDown(cow.object());
    second.PushDown(pig.object());
    finger.StepFrame();
    test::ScriptedPointer::MoveTogether({{finger, board.Silhouette("cow").object()},
                                         {second, board.Silhouette("rooster").object()}},
                                        20);
    EXPECT_TRUE(cow.isDragging());
    EXPECT_TRUE(pig.isDragging());
    // Both pictures sit under their fingers at once, which shows that neither drag has taken over
    // or stopped the other.
    EXPECT_NEAR(glm::length(cow.position() - board.Silhouette("cow").position()), 0, 0.1f);
    EXPECT_NEAR(glm::length(pig.position() - board.Silhouette("rooster").position()), 0, 0.1f);
    finger.PushUp();
    second.PushUp();
    finger.StepFrame();
    game.Run(0.5f);

    // The cow is on its own silhouette and the pig on the rooster's, so one let-go frame must give
    // one accept and one wrong sound, each with its own outcome.
    EXPECT_EQ(Sounds(AcceptSound), 1);
    EXPECT_EQ(Sounds(WrongSound), 1);
    EXPECT_TRUE(test::SameColor(board.Silhouette("cow").image()->color(), {1, 1, 1, 1}));
    EXPECT_TRUE(
        test::SameColor(board.Silhouette("rooster").image()->color(), DestinationPosition::Dark));
    EXPECT_EQ(PictureState("cow"), CollectionItemState::OPENED);
    EXPECT_EQ(PictureState("pig"), CollectionItemState::CLOSED);
    EXPECT_FLOAT_EQ(pig.position().x, pigSlot.x);
    EXPECT_FLOAT_EQ(pig.position().y, pigSlot.y);
}

// A held picture stays under the finger on every screen, whatever its pixel density and safe
// area, and comes home when let go over nothing.
class FollowTheFingerTest : public ::testing::TestWithParam<const char*> {
protected:
    // The screen is the parameter and has to be set before the main scene starts. LevelPlayTest
    // fixes the phone in its constructor, so this fixture cannot build on it.
    FollowTheFingerTest() {
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen(GetParam()));
        game.StartMainScene();
        test::ScriptedPointer mouse = board.Finger(engine::PointerInput::MouseId);
        game.OpenFromMap(mouse, 0);
    }

    test::HeadlessGame game;
    test::OpenBoard board{game};
};

TEST_P(FollowTheFingerTest, AHeldPictureStaysUnderTheFinger) {
    GameImage& pig = *board.Picture("pig");
    test::ScriptedPointer finger = board.Finger();
    const Vec2 start = board.WindowCenter(pig.object());
    finger.Press(start);
    for (const Vec2 offset : {Vec2(40, -30), Vec2(260, -340), Vec2(-310, -120)}) {
        // The offsets count from the start and not from the last point, so an error in one move
        // does not shift the place expected in the next.
        finger.MoveTo(start + offset, 5);
        const Vec2 under = board.WindowCenter(pig.object());
        // Picture and finger are compared in window pixels, where a wrong density or safe-area
        // conversion would show as a gap that grows with the distance.
        EXPECT_NEAR(under.x, finger.position().x, 0.05f) << offset.x << ", " << offset.y;
        EXPECT_NEAR(under.y, finger.position().y, 0.05f) << offset.x << ", " << offset.y;
    }
    EXPECT_NEAR(pig.scale().x, GameImage::HeldScale, 1e-4f) << "held, it is a little bigger";
    finger.Release();
    game.Run(0.5f);
    EXPECT_EQ(board.WindowCenter(pig.object()), start);
    EXPECT_EQ(pig.scale(), Vec2(1, 1));
}

INSTANTIATE_TEST_SUITE_P(Devices, FollowTheFingerTest, ::testing::Values("phone", "tablet", "wide"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

// ---- Refills and retired slots ----------------------------------------------------------------

TEST_F(LevelPlayTest, ATapOnALockedLevelWigglesItsLockAndSaysNotYetButOpensNothing) {
    // The third level: at the start only the first one is open, so this one is closed and would
    // stay closed even after the first is completed.
    const std::string locked = test::HeadlessGame::MapButton(FirstLevel + 2);
    engine::SceneObject& lock = *game.world().Find(locked + "/Dot/Lock");
    ASSERT_TRUE(lock.activeInHierarchy());
    mouse.Press(std::string_view(locked));
    float largestTilt = 0;
    // The lock swings both ways and passes through upright, so a single look could miss it. The
    // largest absolute tilt of 12 frames is kept, with the mouse still down.
    for (int frame = 0; frame < 12; ++frame) {
        game.Step();
        largestTilt = std::max(largestTilt, std::abs(lock.rect().localEulerAngles().z));
    }
    mouse.Release();
    game.Run(1);
    EXPECT_EQ(Sounds(NotYetSound), 1);
    EXPECT_GT(largestTilt, 3.0f);
    EXPECT_FLOAT_EQ(lock.rect().localEulerAngles().z, 0.0f) << "the lock settles upright";
    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_EQ(LevelState(FirstLevel + 2), LevelCompletion::CLOSED);

    // An open level opens as before, without a word of "not yet".
    TapLevelOnMap(FirstLevel);
    EXPECT_EQ(navigator().currentLevel(), FirstLevel);
    // Still one, from the tap on the locked level above.
    EXPECT_EQ(Sounds(NotYetSound), 1);
}

TEST_F(LevelPlayTest, EveryDropAnswersWithMotionAWrongOneWobblesARefillRisesIn) {
    // Opened directly, because the map does not offer the sixth level in a new game.
    OpenLevel(RefillLevel);
    const std::vector<engine::Sprite> pictures = board.layout().sprites();
    GameImage& first = *board.Picture(pictures[0].name);
    const Vec2 slot = first.position();

    // A wrong drop: one wobble on the way back, over the flight's own duration.
    board.Drag(finger, pictures[0].name,
               board.WindowCenter(board.Silhouette(pictures[1].name).object()));
    float largestTilt = 0;
    // The condition doubles as a sampler: it runs once per frame and notes the tilt before it
    // answers whether the flight is over.
    const float back = StepUntil([&] {
        largestTilt = std::max(largestTilt, std::abs(first.object().rect().localEulerAngles().z));
        return first.interactable();
    });
    EXPECT_NEAR(back, GameController::BackDuration, 2.5f * Frame);
    EXPECT_GT(largestTilt, 2.0f);
    EXPECT_FLOAT_EQ(first.object().rect().localEulerAngles().z, 0.0f);

    // A right one, and the refill has risen into the freed slot from below.
    board.Place(finger, pictures[0].name);
    // The refill is dealt when the placed picture lands, not at the drop, so the landing is
    // awaited before it is looked up.
    StepUntil([&] { return Sounds(AcceptSound) == 1; });
    game.Run(0.5f);
    // Pictures 0 to 2 fill the three slots at the start, so index 3 is the first one left over,
    // and it takes the slot that picture 0 freed.
    GameImage* refill = board.Picture(pictures[3].name);
    ASSERT_NE(refill, nullptr);
    EXPECT_FLOAT_EQ(refill->position().x, slot.x);
    EXPECT_FLOAT_EQ(refill->position().y, slot.y);
}

TEST_F(LevelPlayTest, ThreeSlotsDealFivePicturesInOrderThenRetireOneByOne) {
    OpenLevel(RefillLevel);
    const std::vector<engine::Sprite> pictures = board.layout().sprites();
    ASSERT_EQ(pictures.size(), 5u);
    ASSERT_EQ(board.layout().sources().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SourcePosition& slot = board.Slot(i);
        EXPECT_EQ(slot.image()->sprite(), pictures[i]) << i;
        EXPECT_TRUE(test::SameColor(slot.image()->color(), SourcePosition::normal)) << i;
        GameImage& picture = *board.Picture(pictures[i].name);
        // Pictures differ in size, so slot and picture both follow the matching silhouette. A
        // later refill therefore has to resize its slot, which is checked again below.
        EXPECT_EQ(picture.size(), board.Silhouette(pictures[i].name).size()) << i;
        EXPECT_EQ(slot.size(), picture.size()) << "the slot takes its silhouette's size too";
    }
    for (const engine::Sprite& picture : pictures) {
        EXPECT_TRUE(test::SameColor(board.Silhouette(picture.name).image()->color(),
                                    DestinationPosition::Dark))
            << picture.name;
    }
    // The index of the next picture to deal: 3 once the slots hold 0, 1 and 2, and 5 when none is
    // left.
    EXPECT_EQ(board.controller().currentSpriteID(), 3);

    // The first placed picture's slot takes picture 3: first the old faint copy fades out with
    // the picture element hidden, then the new picture fades in over the slot.
    board.Place(finger, pictures[0].name);
    StepUntil([&] { return Sounds(AcceptSound) == 1; });
    GameImage* refill = board.Picture(pictures[3].name);
    ASSERT_NE(refill, nullptr);
    // The refill already exists and is tied to the slot, but it stays inactive until the old copy
    // has faded.
    EXPECT_FALSE(refill->active());
    EXPECT_EQ(board.SlotOf(pictures[3].name), &board.Slot(0));
    // While the slot fades, a press on it finds nothing to drag.
    finger.Drag(board.WindowCenter(board.Slot(0).object()),
                board.WindowCenter(board.Silhouette(pictures[3].name).object()), 0.1f);
    // The single sound is the first picture's chime; the drag over the fading slot was not judged,
    // neither right nor wrong.
    EXPECT_EQ(Sounds(WrongSound) + Sounds(AcceptSound), 1);
    StepUntil([&] { return refill->active(); });
    // The slot has changed to the new sprite by the time the refill is activated, so both show the
    // same picture while the refill's alpha is still rising.
    EXPECT_EQ(board.Slot(0).image()->sprite(), pictures[3]);
    EXPECT_LT(refill->image()->color().a, 1.0f) << "the new picture fades in";
    game.Run(GameImage::ShowDuration + 2 * Frame);
    EXPECT_EQ(refill->image()->color(), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(test::SameColor(board.Slot(0).image()->color(), SourcePosition::normal));
    EXPECT_EQ(refill->size(), board.Silhouette(pictures[3].name).size());
    EXPECT_EQ(board.Slot(0).size(), refill->size());
    EXPECT_EQ(refill->scale(), Vec2(1, 1));
    // Compared in window coordinates, which picture and slot share whatever their parents in the
    // scene are.
    EXPECT_NEAR(glm::length(board.WindowCenter(refill->object()) -
                            board.WindowCenter(board.Slot(0).object())),
                0, 0.01f);

    board.Place(finger, pictures[1].name);
    game.Run(0.6f);
    EXPECT_EQ(board.SlotOf(pictures[4].name), &board.Slot(1));
    EXPECT_EQ(board.controller().currentSpriteID(), 5);

    // Nothing is left to deal: each placed picture now retires its slot.
    const int retiredInOrder[] = {2, 3, 4};
    // Slot 2 still holds picture 2, while slot 0 was refilled with picture 3 and slot 1 with
    // picture 4. Placing 2, 3 and 4 therefore retires slots 2, 0 and 1.
    const int slotOf[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        const std::string& name = pictures[retiredInOrder[i]].name;
        StepUntil([&] {
            GameImage* image = board.Picture(name);
            return image != nullptr && image->isActiveAndEnabled() && image->interactable();
        });
        board.Place(finger, name);
        // Read after the let-go and before the landing, so the wait that follows ends on this
        // picture's own chime.
        const int accepted = Sounds(AcceptSound);
        StepUntil([&] { return Sounds(AcceptSound) == accepted + 1; });
        EXPECT_EQ(board.Picture(name), nullptr) << name;
        const bool last = i == 2;
        // Comparing with last checks both directions: no overlay after the first two of these
        // pictures, and the overlay at the third, without a frame of delay.
        EXPECT_EQ(overlay().object().activeSelf(), last)
            << "the level completes in the step the fifth picture lands";
        EXPECT_EQ(LevelState(RefillLevel) == LevelCompletion::COMPLETED, last);
        game.Run(SourcePosition::FadeDuration + 2 * Frame);
        EXPECT_FALSE(board.Slot(slotOf[i]).active()) << name;
    }
    EXPECT_TRUE(board.controller().gameImages().empty());
    EXPECT_EQ(Sounds(AcceptSound), 5);
    EXPECT_EQ(Sounds(WrongSound), 0);
    // Reads the written file and not just the store: by the time the level is completed, each
    // gained picture must have been flushed.
    for (const engine::Sprite& picture : pictures) {
        EXPECT_EQ(Saved(picture.name), static_cast<int>(CollectionItemState::OPENED))
            << picture.name;
    }
}

TEST_F(LevelPlayTest, LeavingALevelMidwayAndComingBackDealsAfresh) {
    TapLevelOnMap(FirstLevel);
    board.Place(finger, "cow");
    game.Run(0.5f);
    // This level has nothing to refill with, so the cow's slot is retired. That gives the return
    // to the board something to undo.
    ASSERT_FALSE(board.Slot(0).active());

    Tap("Canvas/level-01/Return");
    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_TRUE(game.Get<MainMenu>().object().activeSelf());
    EXPECT_FALSE(navigator().level(FirstLevel)->object().activeSelf());
    // Leaving early does not take back the gained picture; its entry in the store dates from the
    // drop.
    EXPECT_EQ(Stored("cow"), static_cast<int>(CollectionItemState::OPENED));

    TapLevelOnMap(FirstLevel);
    ASSERT_NE(board.Picture("cow"), nullptr);
    EXPECT_TRUE(board.Slot(0).active()) << "the retired slot is back";
    EXPECT_TRUE(test::SameColor(board.Slot(0).image()->color(), SourcePosition::normal));
    EXPECT_TRUE(
        test::SameColor(board.Silhouette("cow").image()->color(), DestinationPosition::Dark));
    // All three pictures are dealt again, the gained cow included: the collection remembers it,
    // but the board keeps no progress of its own.
    EXPECT_EQ(board.controller().gameImages().size(), 3u);
    EXPECT_EQ(board.controller().currentSpriteID(), 3);
    EXPECT_EQ(PictureState("cow"), CollectionItemState::OPENED) << "what was gained stays gained";
}

// ---- Completion and the overlay's buttons -----------------------------------------------------

TEST_F(LevelPlayTest,
       CompletingALevelSavesItAndOpensTheNextThenOffersTheButtonsAfterTheCelebration) {
    TapLevelOnMap(FirstLevel);
    PlayToTheEnd();
    ASSERT_TRUE(overlay().object().activeSelf());
    // PlayToTheEnd stops at the first frame that shows the overlay, so this marks the completion
    // to within a frame.
    const double completed = game.world().time().time();

    EXPECT_EQ(LevelState(FirstLevel), LevelCompletion::COMPLETED);
    EXPECT_EQ(LevelState(FirstLevel + 1), LevelCompletion::CURRENT);
    // The whole object is compared, so an extra key fails as well. 3 is COMPLETED, 2 is CURRENT
    // and 1 is OPENED; these numbers are what the file holds, so renumbering the enums would
    // change the meaning of existing saves.
    EXPECT_EQ(test::SavedPrefs(game)["int"], nlohmann::json::parse(R"({"level-01": 3, "level-02": 2,
                                        "cow": 1, "pig": 1, "rooster": 1})"));
    EXPECT_EQ(Sounds(WonSound), 1);
    // Gives the music twenty frames, a third of a second, to reach its lowered gain, which is then
    // compared as a settled value.
    game.Steps(20);
    EXPECT_FLOAT_EQ(Application::AudioController()->background()->gain(), AudioController::DuckGain)
        << "the music ducks under the fanfare";
    EXPECT_TRUE(overlay().fireWork()->activeSelf());
    EXPECT_FALSE(overlay().menuNode()->activeSelf());
    EXPECT_TRUE(navigator().level(FirstLevel)->object().activeSelf()) << "the board stays under it";

    StepUntil([&] { return overlay().menuNode()->activeSelf(); });
    const double buttons = game.world().time().time() - completed;
    // The celebration and the dimming run one after the other, so the wait is their sum; three
    // frames are allowed for the changes between them.
    EXPECT_NEAR(buttons,
                GameFinishController::CelebrationDuration + GameFinishController::DimDuration,
                3 * Frame);
    EXPECT_FALSE(overlay().fireWork()->activeSelf());
    // A light veil in a pale tint of the level's colour, never a dark one.
    EXPECT_TRUE(test::SameColor(
        overlay().dim()->color(),
        GameFinishController::VeilColor(test::ShippedContent().levels[FirstLevel].color)));
    for (const char* button : {"Home", "Replay", "Next"}) {
        EXPECT_TRUE(game.world()
                        .Find(std::string("Canvas/LevelFinished/Menu/") + button)
                        ->activeInHierarchy())
            << button;
    }
}

TEST_F(LevelPlayTest,
       TheEmptyTrayFadesWithTheLastSlotSoTheButtonsStandOnTheSceneAndReplayBringsItBack) {
    TapLevelOnMap(FirstLevel);
    engine::Graphic& tray = *board.layout().tray();
    PlayToTheEnd();
    EXPECT_TRUE(tray.object().activeSelf()) << "it fades with the last slot";
    // The overlay already shows while the tray is fading, so one fade is waited out before the
    // tray is expected to be gone.
    game.Run(SourcePosition::FadeDuration + 2 * Frame);
    EXPECT_FALSE(tray.object().activeSelf());
    StepUntil([&] { return overlay().menuNode()->activeSelf(); });
    EXPECT_FALSE(tray.object().activeSelf()) << "no empty wells behind the buttons";

    Tap("Canvas/LevelFinished/Menu/Replay");
    EXPECT_TRUE(tray.object().activeSelf());
    // Being active again is not enough: the fade worked on the alpha, so a replay has to restore
    // that too, or the tray would come back unseen.
    EXPECT_EQ(tray.color().a, 1.0f);
}

TEST_F(LevelPlayTest, TheFinishedPicturesDanceAndTheButtonsPopInOneAfterAnotherWithNextPulsing) {
    TapLevelOnMap(FirstLevel);
    PlayToTheEnd();
    game.Run(0.5f);
    float largestTurn = 0;
    for (const char* picture : {"cow", "pig", "rooster"}) {
        // The largest turn of the three is taken, since one picture may be passing through upright
        // in this very frame.
        largestTurn = std::max(
            largestTurn, std::abs(board.Silhouette(picture).object().rect().localEulerAngles().z));
    }
    EXPECT_GT(largestTurn, 1.0f) << "the pictures sway while the overlay celebrates";

    StepUntil([&] { return overlay().menuNode()->activeSelf(); });
    const auto scaleOf = [&](const char* button) {
        return game.world()
            .Find(std::string("Canvas/LevelFinished/Menu/") + button)
            ->rect()
            .localScale()
            .x;
    };
    // Home pops first: a few frames in it has grown while next still waits its turn.
    game.Steps(6);
    // The gap between the two scales exists only while the pops are staggered, so it is checked a
    // few frames in, before both have settled at 1.
    EXPECT_GT(scaleOf("Home"), scaleOf("Next"));
    // Covers three staggered starts and one full pop, so all the buttons have settled before the
    // pulse is measured.
    game.Run(GameFinishController::PopStagger * 3 + GameFinishController::PopDuration);
    EXPECT_FLOAT_EQ(scaleOf("Home"), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf("Replay"), 1.0f);
    // Both starting values lie outside the expected range, so the first sample replaces them. The
    // 90 frames, 1.5 s, must be long enough to include both ends of a breath.
    float smallest = 2;
    float largest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        game.Step();
        smallest = std::min(smallest, scaleOf("Next"));
        largest = std::max(largest, scaleOf("Next"));
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_NEAR(largest, GameFinishController::PulseScale, 0.01f) << "next breathes gently";
    EXPECT_FLOAT_EQ(scaleOf("Home"), 1.0f) << "only next pulses";

    // Leaving the board leaves every picture at rest for its next showing.
    Tap("Canvas/LevelFinished/Menu/Replay");
    // Replay was tapped in the middle of the dance and the pulse, so the upright angles and full
    // sizes have to come from resetting them, not from an animation that happened to end.
    for (const char* picture : {"cow", "pig", "rooster"}) {
        const engine::ElementRect& rect = board.Silhouette(picture).object().rect();
        EXPECT_FLOAT_EQ(rect.localEulerAngles().z, 0.0f) << picture;
        EXPECT_FLOAT_EQ(rect.localScale().y, 1.0f) << picture;
    }
    EXPECT_FLOAT_EQ(scaleOf("Next"), 1.0f);
}

TEST_F(LevelPlayTest, ReplayDealsTheLevelAfreshWithItsRetiredSlotsBackAndChangesNoSavedState) {
    TapLevelOnMap(FirstLevel);
    CompleteAndWaitForButtons();
    // A copy of the whole document; comparing it after the second completion shows that a replay
    // adds no key and changes no value, the next level's state included.
    const nlohmann::json saved = test::SavedPrefs(game);

    Tap("Canvas/LevelFinished/Menu/Replay");
    EXPECT_FALSE(overlay().object().activeSelf());
    // The veil goes back to fully transparent, so the next celebration starts from a clear board.
    EXPECT_TRUE(test::SameColor(overlay().dim()->color(), {0, 0, 0, 0}));
    EXPECT_EQ(navigator().currentLevel(), FirstLevel);
    EXPECT_EQ(board.controller().gameImages().size(), 3u);
    EXPECT_EQ(board.controller().currentSpriteID(), 3);
    const char* pictures[] = {"cow", "pig", "rooster"};
    // Completing the level had retired all three slots, so each of them must be active again, in
    // its normal colour, with its picture exactly on it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(board.Slot(i).active()) << i;
        EXPECT_TRUE(test::SameColor(board.Slot(i).image()->color(), SourcePosition::normal)) << i;
        EXPECT_TRUE(test::SameColor(board.Silhouette(pictures[i]).image()->color(),
                                    DestinationPosition::Dark));
        GameImage* picture = board.Picture(pictures[i]);
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(glm::length(board.WindowCenter(picture->object()) -
                                board.WindowCenter(board.Slot(i).object())),
                    0, 0.01f);
    }

    CompleteAndWaitForButtons();
    // The fanfare counts each completion, also a repeated one; only the saved state stays as it
    // was.
    EXPECT_EQ(Sounds(WonSound), 2);
    EXPECT_EQ(test::SavedPrefs(game), saved);
    EXPECT_EQ(LevelState(FirstLevel + 1), LevelCompletion::CURRENT);
}

// The board shown after one left in the middle of play deals the pictures that one put away:
// the same board opened again from the map, or another board opened next.
struct NextBoard {
    const char* name;
    int level;
};

void PrintTo(const NextBoard& next, std::ostream* out) {
    *out << next.name;
}

// Runs each case on the phone setup of LevelPlayTest, with the board to open second as the
// parameter.
class PutAwayPicturesTest : public LevelPlayTest,
                            public ::testing::WithParamInterface<NextBoard> {};

TEST_P(PutAwayPicturesTest, TheNextBoardDealsThePicturesPutAwayLookingAsFreshAsNewOnes) {
    TapLevelOnMap(FirstLevel);
    StepUntil([&] { return board.Picture("rooster") != nullptr; });
    // The addresses serve as identities only. A set ignores the order, since another board may
    // give the same element a different picture and slot.
    std::set<const GameImage*> dealt;
    for (const auto& picture : board.controller().gameImages()) {
        dealt.insert(picture.get());
    }
    // Left in the middle of play: the pig flying home wobbling from a wrong drop, the rooster
    // fading in, the cow held lifted by a finger that stays down.
    board.Drag(finger, "pig", Vec2{5, 5}, 0.1f);
    // Sets the alpha by hand to the look of a fade caught midway, so the test does not depend on
    // hitting the right frame of a real one.
    board.Picture("rooster")->image()->setColor({1, 1, 1, 0.3f});
    GameImage& cow = *board.Picture("cow");
    finger.Press(board.WindowCenter(cow.object()));
    finger.MoveTo(board.WindowCenter(cow.object()) + Vec2{40, -40}, 2);
    ASSERT_TRUE(cow.isDragging());
    ASSERT_TRUE(cow.isLifted());
    // Tapped with the mouse, so the finger stays down on the cow while its board goes away.
    Tap("Canvas/level-01/Return");
    ASSERT_EQ(navigator().currentLevel(), -1);

    // The first level can be opened again from the map. The second is still locked there, as the
    // first was not completed, so it is opened directly and given time to deal as many pictures.
    if (GetParam().level == FirstLevel) {
        TapLevelOnMap(FirstLevel);
    } else {
        OpenLevel(GetParam().level);
        StepUntil([&] { return board.controller().gameImages().size() == dealt.size(); });
    }
    ASSERT_EQ(navigator().currentLevel(), GetParam().level);
    std::set<const GameImage*> again;
    for (const auto& picture : board.controller().gameImages()) {
        again.insert(picture.get());
    }
    EXPECT_EQ(again, dealt) << "the same pictures, none made anew";
    for (const auto& ref : board.controller().gameImages()) {
        GameImage* picture = ref.get();
        ASSERT_NE(picture, nullptr);
        const std::string name = picture->sprite().name;
        // A reused picture has to hang under the board now open; left under the old one, it would
        // be hidden along with it.
        EXPECT_EQ(picture->object().GetComponentInParent<GameController>(), &board.controller())
            << name;
        EXPECT_TRUE(picture->isActiveAndEnabled()) << name;
        // From here on each expectation undoes one thing left behind above: the flight, the drag
        // and lift of the cow, the wobble's angle and the lowered alpha.
        EXPECT_TRUE(picture->interactable()) << name;
        EXPECT_FALSE(picture->isDragging()) << name;
        EXPECT_FALSE(picture->isLifted()) << name;
        EXPECT_FALSE(picture->halo()->activeSelf()) << name;
        EXPECT_FALSE(picture->liftShadow()->activeSelf()) << name;
        EXPECT_EQ(picture->scale(), Vec2(1, 1)) << name;
        EXPECT_FLOAT_EQ(picture->object().rect().localEulerAngles().z, 0.0f) << name;
        EXPECT_TRUE(test::SameColor(picture->image()->color(), {1, 1, 1, 1})) << name;
        ASSERT_NE(board.SlotOf(name), nullptr) << name;
        EXPECT_NEAR(glm::length(board.WindowCenter(picture->object()) -
                                board.WindowCenter(board.SlotOf(name)->object())),
                    0, 0.01f)
            << name;
    }

    // The finger still down from the earlier showing moves and lets go: nothing follows it.
    const int wrong = Sounds(WrongSound);
    GameImage& first = *board.controller().gameImages().front();
    const Vec2 firstAt = board.WindowCenter(first.object());
    // Aims at the first picture's own silhouette on purpose: if the old hold were still alive,
    // letting go there would place the picture and the accept sound would give it away.
    finger.MoveTo(board.WindowCenter(board.Silhouette(first.sprite().name).object()), 4);
    finger.Release();
    game.Steps(30);
    EXPECT_EQ(board.WindowCenter(first.object()), firstAt);
    EXPECT_EQ(Sounds(WrongSound), wrong);
    EXPECT_EQ(Sounds(AcceptSound), 0);

    // And the level plays to its end as on its first showing.
    CompleteAndWaitForButtons();
    EXPECT_EQ(LevelState(GetParam().level), LevelCompletion::COMPLETED);
}

// The second board must have as many pictures in play as the first, three, because the test waits
// for equal counts and then compares the same elements.
INSTANTIATE_TEST_SUITE_P(Boards, PutAwayPicturesTest,
                         ::testing::Values(NextBoard{"theSameBoardAgain", FirstLevel},
                                           NextBoard{"anotherBoard", FirstLevel + 1}),
                         [](const ::testing::TestParamInfo<NextBoard>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(LevelPlayTest, HomeReturnsToTheMapWhereTheLevelWearsItsStarAndTheNextOneOpens) {
    TapLevelOnMap(FirstLevel);
    CompleteAndWaitForButtons();

    Tap("Canvas/LevelFinished/Menu/Home");
    EXPECT_EQ(navigator().currentLevel(), -1);
    EXPECT_FALSE(overlay().object().activeSelf());
    EXPECT_FALSE(navigator().level(FirstLevel)->object().activeSelf());
    // Going home empties the board's list of pictures as well as hiding the board; the next
    // showing deals them again.
    EXPECT_TRUE(navigator().level(FirstLevel)->gameImages().empty());
    game.Step();  // the buttons' looks follow at the next update
    const auto part = [&](int level, const char* name) {
        return game.world().Find(test::HeadlessGame::MapButton(level) + "/Dot/" + name);
    };
    // Three levels, three states: the first completed, the second now open, the third still
    // locked.
    EXPECT_TRUE(part(0, "Star")->activeSelf());
    EXPECT_FALSE(part(1, "Lock")->activeSelf());
    EXPECT_TRUE(part(2, "Lock")->activeSelf());

    TapLevelOnMap(FirstLevel + 2);
    EXPECT_EQ(navigator().currentLevel(), -1) << "a locked level does not open";
    TapLevelOnMap(FirstLevel + 1);
    EXPECT_EQ(navigator().currentLevel(), FirstLevel + 1);
    // The banana belongs to the second level, so finding it shows that the right board was dealt
    // and not just that the number changed.
    EXPECT_NE(board.Picture("banana"), nullptr);
}

TEST_F(LevelPlayTest, NextGoesStraightOnExceptIntoTheFifthLevelWhichItReachesThroughTheMap) {
    const auto& levels = test::ShippedContent().levels;
    TapLevelOnMap(FirstLevel);
    // Five rounds complete levels 0 to 4, and the last Next leads to level 5. Only the step from 3
    // to 4 goes by way of the map.
    for (int level = 0; level < 5; ++level) {
        ASSERT_EQ(navigator().currentLevel(), level);
        CompleteAndWaitForButtons();
        EXPECT_EQ(LevelState(level), LevelCompletion::COMPLETED) << level;
        EXPECT_EQ(Saved(levels[level].name), static_cast<int>(LevelCompletion::COMPLETED));
        EXPECT_EQ(Saved(levels[level + 1].name), static_cast<int>(LevelCompletion::CURRENT));

        Tap("Canvas/LevelFinished/Menu/Next");
        EXPECT_FALSE(overlay().object().activeSelf());
        EXPECT_FALSE(navigator().level(level)->object().activeSelf());
        EXPECT_EQ(navigator().currentLevel(), level + 1);
        MainMenu& map = game.Get<MainMenu>();
        // The navigator already names the fifth level as the current one, although its board stays
        // hidden until the walk is over.
        if (level + 1 == 4) {
            // The walk along the map to the fifth level, which then opens by itself.
            EXPECT_TRUE(map.object().activeSelf());
            EXPECT_FALSE(navigator().level(4)->object().activeSelf());
            const float walk =
                StepUntil([&] { return navigator().level(4)->object().activeSelf(); });
            // The marker shrinks, the walked line grows, and the marker grows again; each of the
            // three may hand over to the next a frame after its time ran out.
            EXPECT_NEAR(walk, 2 * MainMenu::ScaleDuration + MainMenu::WalkDuration, 3.5f * Frame);
        }
        EXPECT_FALSE(map.object().activeSelf()) << level;
        EXPECT_TRUE(navigator().level(level + 1)->object().activeSelf());
        // The marker on the map must keep up even when the map was skipped, or the next visit
        // would show it at an old level.
        EXPECT_EQ(map.point()->position(), map.button(level + 1)->pointPosition());
        EXPECT_EQ(game.Get<engine::Camera>().backgroundColor(), levels[level + 1].color);
    }
    EXPECT_EQ(Sounds(WrongSound), 0);
}

// ---- The drag demonstration -------------------------------------------------------------------

TEST_F(LevelPlayTest, TheDemonstrationCarriesTheFirstPictureAfterFiveSecondsAndStopsAtADrag) {
    TapLevelOnMap(FirstLevel);
    engine::SceneObject& cursor = *demonstration().cursor();
    engine::SceneObject& carried = demonstration().image()->object();
    // Kept from before the first motion: this is the exact place to which the hand must return
    // when the demonstration is interrupted.
    const engine::Vec3 rest = cursor.rect().localPosition();
    EXPECT_EQ(demonstration().image()->sprite().name, "cow");
    EXPECT_EQ(carried.rect().sizeDelta(), board.Picture("cow")->size());

    const double shown = game.world().time().time();
    // Looks 0.1 s before and 0.1 s after the delay, so the hand must appear within that window of
    // 0.2 s.
    game.Run(UIGameTutorial::StartDelay - 0.1f);
    EXPECT_FALSE(cursor.activeSelf());
    game.Run(0.2f);
    EXPECT_TRUE(cursor.activeSelf());
    EXPECT_FALSE(carried.activeSelf());

    // At the slot it picks the picture up; at the silhouette it lets it go.
    StepUntil([&] { return carried.activeSelf(); });
    // The picture is picked up after the delay and the approach together, counted from the showing
    // of the board.
    EXPECT_NEAR(game.world().time().time() - shown,
                UIGameTutorial::StartDelay + UIGameTutorial::ApproachDuration, 2.5f * Frame);
    const Vec2 slot = board.Slot(0).position();
    EXPECT_NEAR(cursor.rect().localPosition().x, slot.x, 0.01f);
    EXPECT_NEAR(cursor.rect().localPosition().y, slot.y, 0.01f);
    // A few frames into the press, so that the shrinking and the tilt can be measured.
    game.Steps(6);
    EXPECT_LT(cursor.rect().localScale().x, 1.0f) << "pressed, the hand shrinks a little";
    EXPECT_GT(cursor.rect().localEulerAngles().z, 0.0f) << "and tilts";
    StepUntil([&] { return !carried.activeSelf(); });
    // As the picture arrives the cow's silhouette lights up under it.
    EXPECT_FLOAT_EQ(demonstration().light(), 1.0f);
    // It is lit with a colour of the demonstration's own, not the white of a placed picture, so a
    // hint cannot be taken for a gain.
    EXPECT_TRUE(
        test::SameColor(board.Silhouette("cow").image()->color(), UIGameTutorial::LitColor));
    const Vec2 silhouette = board.Silhouette("cow").position();
    EXPECT_NEAR(cursor.rect().localPosition().x, silhouette.x, 0.01f);
    EXPECT_NEAR(cursor.rect().localPosition().y, silhouette.y, 0.01f);
    EXPECT_EQ(cursor.rect().localPosition().z, rest.z);
    // Short enough that the light is still fading, so the drag below interrupts the motion and
    // does not just follow it.
    game.Run(0.15f);

    // A drag in the middle of the motion: the hand goes back to rest at once and stays there,
    // and the silhouette is dark again.
    EXPECT_GT(demonstration().light(), 0.0f) << "still fading as the hand leaves";
    board.Place(finger, "pig");
    // The pig is what was placed, so the cow's silhouette must have gone dark because the
    // demonstration stopped and cleared it.
    EXPECT_TRUE(
        test::SameColor(board.Silhouette("cow").image()->color(), DestinationPosition::Dark));
    EXPECT_EQ(board.Silhouette("cow").object().rect().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_FALSE(demonstration().running());
    EXPECT_EQ(cursor.rect().localPosition(), rest);
    EXPECT_EQ(cursor.rect().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(cursor.rect().localEulerAngles(), engine::Vec3(0, 0, 0));
    EXPECT_FALSE(carried.activeSelf());
    // After an interruption the hand stays visible at rest and only the carried picture is hidden;
    // a demonstration that runs to its end hides the hand too.
    EXPECT_TRUE(cursor.activeSelf());
    // Three more seconds would show a motion that was still running after the reset.
    game.Run(3);
    EXPECT_EQ(cursor.rect().localPosition(), rest);
}

TEST_F(LevelPlayTest, ADragWithinFiveSecondsMeansTheDemonstrationNeverShows) {
    TapLevelOnMap(FirstLevel);
    game.Run(2);
    board.Drag(finger, "cow", board.WindowCenter(board.Silhouette("pig").object()));
    // 600 frames are ten seconds, twice the delay. Each one is checked, so a hand that appears for
    // a single frame is caught, and the assertion stops at the first.
    for (int i = 0; i < 10 * 60; ++i) {
        game.Step(Frame);
        ASSERT_FALSE(demonstration().cursor()->activeSelf()) << i;
    }
}

TEST_F(LevelPlayTest, AFinishedDemonstrationHidesTheHandAndEachShowingOfTheBoardRunsItOnceMore) {
    TapLevelOnMap(FirstLevel);
    // 7.6 s is written out as the length of one whole demonstration, with 0.1 s to spare. It has
    // to follow when the durations in UIGameTutorial change.
    game.Run(7.6f + 0.1f);
    EXPECT_FALSE(demonstration().running());
    EXPECT_TRUE(
        test::SameColor(board.Silhouette("cow").image()->color(), DestinationPosition::Dark));
    EXPECT_FALSE(demonstration().cursor()->activeSelf());
    EXPECT_FALSE(demonstration().image()->object().activeSelf());
    game.Run(10);
    EXPECT_FALSE(demonstration().cursor()->activeSelf()) << "it is not repeated";

    CompleteAndWaitForButtons();
    Tap("Canvas/LevelFinished/Menu/Replay");
    // running() holds from the moment the board is shown, through the delay, although the hand is
    // not visible until StartDelay has passed.
    EXPECT_TRUE(demonstration().running());
    game.Run(UIGameTutorial::StartDelay + 0.1f);
    EXPECT_TRUE(demonstration().cursor()->activeSelf());
}

}  // namespace
