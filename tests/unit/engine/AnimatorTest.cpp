/*
 * Runs an animator's state machine on a small canvas scene and checks what it does to states,
 * transforms and colours, then checks how its JSON data is parsed. The fixture parses one library,
 * builds Button, Dot and Star inside each other, and gives the button the "button" machine. Tests
 * change parameters between frames; a Step or Advance makes the machine act on them and writes the
 * clip's values into the scene, where the tests read them back. The last two tests need no scene:
 * one feeds broken text to the parser and compares error messages, the other compares name hashes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "support/CanvasScene.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::AnimationDataError;
using engine::AnimationLibrary;
using engine::Animator;

namespace {

// A button's looks: a pulse that repeats with a pause, a wiggle, and a bar hidden by a bool.
const char* const Library = R"({
  "clips": {
    "pulse": { "loop": true, "length": 2.0, "tracks": [
      { "target": "Dot", "property": "scale", "keys": [
        { "t": 0, "value": [1, 1], "ease": "easeInOut" },
        { "t": 0.4, "value": [1.2, 1.2], "ease": "easeInOut" },
        { "t": 0.8, "value": [1, 1] } ] } ] },
    "wiggle": { "loop": true, "length": 3.0, "tracks": [
      { "target": "Dot", "property": "rotation", "keys": [
        { "t": 0, "value": 0 }, { "t": 0.2, "value": 10 }, { "t": 0.4, "value": 0 } ] },
      { "target": "Dot/Star", "property": "active", "keys": [ { "t": 0, "value": 1 } ] } ] },
    "slide-out": { "tracks": [
      { "property": "position", "keys": [
        { "t": 0, "value": [0, 0], "ease": "easeIn" }, { "t": 0.25, "value": [0, 100] } ] },
      { "target": "Dot", "property": "alpha", "keys": [
        { "t": 0, "value": 1 }, { "t": 0.25, "value": 0 } ] } ] },
    "slide-in": { "tracks": [
      { "property": "position", "keys": [
        { "t": 0, "value": [0, 100], "ease": "easeOut" }, { "t": 0.25, "value": [0, 0] } ] },
      { "target": "Dot", "property": "color", "keys": [
        { "t": 0, "value": [1, 1, 1, 0] }, { "t": 0.25, "value": [1, 0.5, 0, 1] } ] } ] }
  },
  "machines": {
    "button": {
      "parameters": { "Current": "trigger", "Dancing": "trigger", "Hide": "bool" },
      "default": "idle",
      "states": { "idle": {}, "current": { "clip": "pulse" }, "dancing": { "clip": "wiggle" },
                  "hidden": { "clip": "slide-out" }, "shown": { "clip": "slide-in" } },
      "transitions": [
        { "from": "*", "to": "current", "when": [ { "trigger": "Current" } ] },
        { "from": "*", "to": "dancing", "when": [ { "trigger": "Dancing" } ] },
        { "from": "idle", "to": "hidden", "when": [ { "bool": "Hide", "is": true } ] },
        { "from": "shown", "to": "hidden", "when": [ { "bool": "Hide", "is": true } ] },
        { "from": "hidden", "to": "shown", "when": [ { "bool": "Hide", "is": false } ] }
      ]
    }
  }
})";

// The parameter calls take these hashes instead of names, so the spelling here must match the keys
// under "parameters" in the JSON. A name the machine does not know raises no error: the state just
// stays as it was.
const int Current = Animator::StringToHash("Current");
const int Dancing = Animator::StringToHash("Dancing");
const int Hide = Animator::StringToHash("Hide");

class AnimatorTest : public ::testing::Test {
protected:
    // Clip targets are paths below the object that carries the animator, so "Dot" and "Dot/Star"
    // fit only while these element names and their nesting match the JSON. The closing step means
    // that tests start with one frame already run and the machine in "idle".
    AnimatorTest()
        : library(AnimationLibrary::Parse(Library, "animations.json")),
          canvas(game, 1.0f),
          button(canvas.Element("Button", canvas.root(), engine::Rect{100, 100, 120, 120})),
          dot(canvas.Box("Dot", button, engine::Rect{10, 10, 100, 100})),
          star(canvas.Box("Star", dot, engine::Rect{0, 0, 40, 40})) {
        animator = &button.AddComponent<Animator>();
        animator->setController(library.machine("button"));
        game.Step();
    }

    // The pulse keys the same number for x and y, so one axis is enough.
    float DotScale() const { return dot.rect().localScale().x; }

    // Members are built in this order and each needs the one before it: the canvas takes the game,
    // the dot takes the button, the star takes the dot. The library comes first, so it is also
    // destroyed last, after the engine whose animator was given one of its machines.
    AnimationLibrary library;
    test::TestEngine game;
    test::CanvasScene canvas;
    engine::SceneObject& button;
    engine::SceneObject& dot;
    engine::SceneObject& star;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParameterChangesLeadToTheirStates) {
    struct Change {
        const char* what;
        // 0 touches no parameter; the row then just runs a frame.
        int id;
        bool value;  // for a bool; a trigger is set
        bool isTrigger;
        const char* state;
    };
    // One animator walks through all rows, so their order matters. Hide becomes true in "dancing",
    // which has no transition on Hide, and stays true from there on. Current still leads on to
    // "current", because its transition starts from "*".
    const Change changes[] = {
        {"the default state", 0, false, false, "idle"},
        {"Hide set false, as it is", Hide, false, false, "idle"},
        {"Current", Current, true, true, "current"},
        {"Current again restarts the pulse", Current, true, true, "current"},
        {"Dancing", Dancing, true, true, "dancing"},
        {"Hide true: no transition from dancing", Hide, true, false, "dancing"},
        {"Hide true again changes nothing", Hide, true, false, "dancing"},
        {"Current", Current, true, true, "current"},
        {"an unknown name", Animator::StringToHash("Nope"), true, true, "current"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        if (change.id != 0) {
            if (change.isTrigger) {
                animator->SetTrigger(change.id);
            } else {
                animator->SetBool(change.id, change.value);
            }
        }
        // A parameter set between frames takes effect within this one step.
        game.Step();
        EXPECT_EQ(animator->stateName(), change.state);
    }
}

TEST_F(AnimatorTest, ABoolMovesBetweenStatesBothWaysAndHoldsWithoutRestarting) {
    animator->SetBool(Hide, true);
    game.Step();
    EXPECT_EQ(animator->stateName(), "hidden");
    // 30 frames at 60 a second are 0.5 s, twice the 0.25 s that "slide-out" lasts, so the end
    // values must have been reached and held.
    game.Steps(30);
    // The position track names no target and so moves the animator's own object, here the button.
    EXPECT_FLOAT_EQ(button.rect().anchoredPosition().y, 100);
    EXPECT_FLOAT_EQ(dot.GetComponent<engine::Image>()->color().a, 0);
    EXPECT_TRUE(animator->settled());  // the bool still holds, but nothing restarts

    animator->SetBool(Hide, false);
    game.Steps(30);
    EXPECT_EQ(animator->stateName(), "shown");
    EXPECT_FLOAT_EQ(button.rect().anchoredPosition().y, 0);
    // "slide-in" keys the whole colour, so its last key also brings the alpha back from the 0 that
    // "slide-out" left.
    EXPECT_EQ(dot.GetComponent<engine::Image>()->color(), (engine::Color{1, 0.5f, 0, 1}));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesItAndKeptUntilThen) {
    animator->SetTrigger(Current);
    EXPECT_TRUE(animator->IsTriggerSet(Current));
    game.Step();
    EXPECT_FALSE(animator->IsTriggerSet(Current));
    // With the trigger used up, these frames stay in "current" and its state time runs on.
    game.Steps(5);
    EXPECT_EQ(animator->stateName(), "current");
    EXPECT_GT(animator->stateTime(), 0);

    // Set while the animator is inactive: kept, and taken once it runs again.
    button.SetActive(false);
    animator->SetTrigger(Dancing);
    game.Steps(3);
    EXPECT_EQ(animator->stateName(), "current");
    EXPECT_TRUE(animator->IsTriggerSet(Dancing));
    button.SetActive(true);
    game.Step();
    EXPECT_EQ(animator->stateName(), "dancing");
    EXPECT_FALSE(animator->IsTriggerSet(Dancing));

    // A reset trigger is not taken.
    animator->SetTrigger(Current);
    // Both calls come before the next frame, so the machine never sees the trigger set.
    animator->ResetTrigger(Current);
    game.Step();
    EXPECT_EQ(animator->stateName(), "dancing");
}

TEST_F(AnimatorTest, ALoopingClipHasItsKeyValuesAtItsKeyTimesInEveryRound) {
    animator->SetTrigger(Current);
    animator->Advance(0);  // enters "current" at clip time 0
    struct Sample {
        float time;
        float scale;
    };
    // easeInOut is a sine: at half way between two keys it is half way between their values.
    const Sample samples[] = {{0.0f, 1.0f}, {0.2f, 1.1f}, {0.4f, 1.2f}, {0.6f, 1.1f}, {0.8f, 1.0f},
                              {1.5f, 1.0f}, {2.0f, 1.0f}, {2.2f, 1.1f}, {2.4f, 1.2f}, {4.6f, 1.1f}};
    float now = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.time);
        // Advance takes a time step, not a point in time, so the samples must be in ascending
        // order. The clip repeats every 2 s: 2.2 is 0.2 into the second round, half way from 1 to
        // 1.2, hence 1.1. 1.5 lies after the last key at 0.8 and keeps that key's value of 1.
        animator->Advance(sample.time - now);
        now = sample.time;
        EXPECT_NEAR(DotScale(), sample.scale, 1e-4f);
    }
}

TEST_F(AnimatorTest, ALoopingClipMovesNothingBetweenRoundsAndASettledMachineAsksNoRedraw) {
    test::TempDir assets;
    headless::HeadlessRenderer renderer{{640, 360}, assets.path()};
    // Runs the given number of frames and counts those for which Render reports that it drew. Zero
    // means that no frame asked for a redraw.
    const auto drawsAfter = [&](int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            game.Step();
            drawn += game.engine().Render(renderer) ? 1 : 0;
        }
        return drawn;
    };

    // A one-shot clip: once it has ended the machine is settled and nothing is drawn again.
    animator->SetBool(Hide, true);
    // The 0.25 s slide covers about 15 of these 20 frames; the lower bound leaves room for the
    // first and last of them.
    EXPECT_GT(drawsAfter(20), 10);
    EXPECT_TRUE(animator->settled());
    // Infinity is how a settled machine says that no change is coming.
    EXPECT_TRUE(std::isinf(animator->nextChangeIn()));
    EXPECT_EQ(drawsAfter(60), 0);

    // The pulse moves for 0.8 s of every 2 s; in the pause it writes nothing and says when it
    // moves next.
    animator->SetTrigger(Current);
    // This frame enters the state and is drawn outside the count. It still adds to the clip time,
    // which is why 51 frames, not 50, have passed at the check below.
    game.Step();
    game.engine().Render(renderer);
    EXPECT_GT(drawsAfter(50), 40);  // the 0.8 s of motion and a little
    EXPECT_FALSE(animator->settled());
    // 51 frames are 0.85 s, which leaves 1.15 s of the 2 s round. The tolerance is a little more
    // than one frame.
    EXPECT_NEAR(animator->nextChangeIn(), 2.0f - 51.0f / 60, 0.02f);
    EXPECT_EQ(drawsAfter(60), 0);   // 1 s of the pause
    // The frames add up to 141, or 2.35 s, so about 21 of these 30 fall into the motion of the
    // second round.
    EXPECT_GT(drawsAfter(30), 10);  // the next round
}

TEST(AnimationLibraryTest, BrokenDataIsRefusedWithOneLineNamingFileClipAndField) {
    // The message is the start that the error must have; text after it is not compared.
    struct Case {
        const char* text;
        const char* message;
    };
    // A designer's stray paste: nesting far deeper than any clip.
    const std::string deep =
        "{\"clips\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The texts are held as plain pointers, so the deep string has to outlive this table. Among
    // the edges covered: two keys at the same time 0.5 are refused, since times must strictly
    // rise; 1e400 does not even fit a double and fails as JSON, while 1e38 does fit a float and is
    // refused for its size.
    const Case cases[] = {
        {"{", "animations.json: not valid JSON"},
        {deep.c_str(), "animations.json: clips: must be an object"},
        {R"({"clips": {"c": {"tracks": [{"property": "size", "keys": [{"t": 0, "value": 1}]}]}}})",
         "animations.json: clip c: tracks[0].property: unknown property \"size\""},
        {R"({"clips": {"c": {"tracks": [{"property": "scale", "keys": [{"t": 0, "value": 1}]}]}}})",
         "animations.json: clip c: tracks[0].keys[0].value: must be an array of 2 numbers"},
        {R"({"clips": {"c": {"tracks": [{"property": "alpha", "keys": [{"t": 0.5, "value": 1},
            {"t": 0.5, "value": 0}]}]}}})",
         "animations.json: clip c: tracks[0].keys[1].t: must come after the key before it"},
        {R"({"clips": {"c": {"tracks": [{"property": "alpha", "keys": [{"t": 1e400, "value": 1}]}]}}})",
         "animations.json: not valid JSON"},
        {R"({"clips": {"c": {"tracks": [{"property": "alpha", "keys": [{"t": 1e38, "value": 1}]}]}}})",
         "animations.json: clip c: tracks[0].keys[0].t: must be a number of sensible size"},
        {R"({"clips": {"c": {"tracks": [{"property": "alpha",
            "keys": [{"t": 0, "value": 1, "ease": "bounce"}]}]}}})",
         "animations.json: clip c: tracks[0].keys[0].ease: unknown easing"},
        {R"({"clips": {"c": {"loop": true, "tracks": [{"property": "alpha",
            "keys": [{"t": 0, "value": 1}]}]}}})",
         "animations.json: clip c: length: a looping clip must last longer than 0 seconds"},
        {R"({"clips": {"c": {"length": 1, "tracks": [{"property": "alpha", "keys": []}]}}})",
         "animations.json: clip c: tracks[0].keys: needs at least one key"},
        {R"({"machines": {"m": {"default": "a", "states": {"a": {"clip": "none"}}}}})",
         "animations.json: machine m: states.a.clip: no clip is called \"none\""},
        {R"({"machines": {"m": {"default": "b", "states": {"a": {}}}}})",
         "animations.json: machine m: default: no state is called \"b\""},
        {R"({"machines": {"m": {"parameters": {"Hide": "bool"}, "default": "a",
            "states": {"a": {}}, "transitions": [{"from": "*", "to": "a",
            "when": [{"trigger": "Hide"}]}]}}})",
         "animations.json: machine m: transitions[0].when[0].trigger: \"Hide\" is not a trigger "
         "parameter of this machine"},
        {R"({"machines": {"m": {"parameters": {"Hide": "flag"}, "default": "a", "states": {"a": {}}}}})",
         "animations.json: machine m: parameters.Hide: must be \"bool\" or \"trigger\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AnimationLibrary::Parse(c.text, "animations.json");
            // Reached only when Parse throws nothing. The failure is recorded and the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const AnimationDataError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(AnimationLibraryTest, TheSameNameAlwaysGivesTheSameIdentifier) {
    // A literal and a std::string with the same characters must hash alike.
    EXPECT_EQ(Animator::StringToHash("Hide"), Animator::StringToHash(std::string("Hide")));
    // The fixture tells its triggers apart by these hashes alone, so they must differ.
    EXPECT_NE(Animator::StringToHash("Current"), Animator::StringToHash("Dancing"));
}

}  // namespace
