/*
 * Exercises coroutine helpers that report a rising phase or wait for a frame, a time or a
 * condition. A test builds a routine, starts it on a Runner in the engine's world and steps frames
 * by hand, so timing is counted in frames rather than measured. Callbacks write into a Record
 * through captured pointers, and the assertions read that Record afterwards. StartRoutine already
 * runs a routine up to its first wait, so what happens inside the start call is checked apart from
 * what later frames bring.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/TestEngine.h"
#include "utility/Coroutines.h"

using Utility::Coroutines;

namespace {

// A plain behaviour to run routines on.
class Runner : public engine::Component {};

// What the callbacks of one routine saw, in order.
struct Record {
    // Includes the phase reported inside the start call, so a driver that takes n frames leaves n
    // + 1 entries here.
    std::vector<float> phases;
    int completions = 0;
    // How many phases had arrived when onComplete ran.
    std::size_t phasesBeforeCompletion = 0;

    // The returned lambda holds a pointer to this Record, so the Record must stay at its address
    // for as long as a routine may still call it. The same goes for complete().
    Coroutines::UpdateAction update() {
        return [this](float phase) { phases.push_back(phase); };
    }
    Coroutines::Callback complete() {
        return [this] {
            ++completions;
            // Overwritten on each call, so comparing it with the final phases.size() shows whether
            // the last phase came before onComplete and nothing was added after it.
            phasesBeforeCompletion = phases.size();
        };
    }
};

// Awaits `inner` and then calls `after`, the way a screen yields a ready-made routine.
engine::Routine AwaitThen(engine::Routine inner, std::function<void()> after) {
    // Both parameters are taken by value and so live in this coroutine's frame, which keeps the
    // inner routine and the callback alive while the outer one is suspended here.
    co_await inner;
    after();
}

// GoogleTest builds a new fixture for each TEST_F, so tests share no world. The cases looped over
// inside one test do share it, which is why they start their routines on new runners.
class CoroutinesTest : public ::testing::Test {
protected:
    // A runner on an object of its own, so that a case may deactivate or destroy it.
    Runner& NewRunner() { return testEngine.world().CreateObject("Runner").AddComponent<Runner>(); }
    bool Running(engine::RoutineHandle handle) {
        return testEngine.world().scheduler().IsRunning(handle);
    }
    // Steps frames until `done` holds; returns how many it took, or -1 after `limit` frames.
    int FramesUntil(const std::function<bool()>& done, float deltaTime, int limit = 50) {
        // The condition is tested only after a step, so the smallest answer is 1. A caller that
        // expects completion inside the start call has to check for that before calling.
        for (int frame = 1; frame <= limit; ++frame) {
            testEngine.Step(deltaTime);
            if (done()) {
                return frame;
            }
        }
        // No expected frame count is negative, so a routine that fails to finish shows up as a
        // mismatch instead of an endless loop.
        return -1;
    }

    test::TestEngine testEngine;
};

// ---- Progress driver ------------------------------------------------------------------------

TEST_F(CoroutinesTest, TheProgressDriverRisesOncePerFrameAndEndsOnExactlyOneThenCompletes) {
    struct Case {
        const char* name;
        float duration;
        float deltaTime;
        std::vector<float> phasesInStartCall;
        std::vector<float> phasesInLaterFrames;
        int framesUntilComplete;  // 0: inside the start call
    };
    // A phase is elapsed time divided by duration, capped at 1. With 0.3 s in frames of 0.125 s,
    // the elapsed times 0.125, 0.25 and 0.375 give about 0.417, 0.833 and 1.25, and the last is
    // reported as 1. A duration of zero or less skips phase 0 and reports 1 at once.
    const Case cases[] = {
        {"zero duration ends inside the start call", 0.0f, 0.125f, {1.0f}, {}, 0},
        {"negative duration ends inside the start call", -1.0f, 0.125f, {1.0f}, {}, 0},
        {"frames that divide the duration", 0.5f, 0.125f, {0.0f}, {0.25f, 0.5f, 0.75f, 1.0f}, 4},
        {"frames that step past the end",
         0.3f,
         0.125f,
         {0.0f},
         {0.125f / 0.3f, 0.25f / 0.3f, 1.0f},
         3},
        {"one frame longer than the whole duration", 0.1f, 0.25f, {0.0f}, {1.0f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        const engine::RoutineHandle handle = NewRunner().StartRoutine(
            Coroutines::Update(record.update(), c.duration, record.complete()));

        // Checked before any frame is stepped, so these phases can only have come from the start
        // call.
        ASSERT_EQ(record.phases.size(), c.phasesInStartCall.size());
        // Zero has to be decided here, because FramesUntil would step a frame first and report 1
        // for a routine that had already ended.
        const int frames = record.completions > 0
                               ? 0
                               : FramesUntil([&] { return record.completions > 0; }, c.deltaTime);
        EXPECT_EQ(frames, c.framesUntilComplete);
        // Extra frames after completion, so that a late phase or a second onComplete would show in
        // the counts below.
        testEngine.Steps(3, c.deltaTime);

        std::vector<float> expected = c.phasesInStartCall;
        expected.insert(expected.end(), c.phasesInLaterFrames.begin(), c.phasesInLaterFrames.end());
        ASSERT_EQ(record.phases.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_FLOAT_EQ(record.phases[i], expected[i]) << "call " << i;
        }
        // Compared exactly, unlike the phases above: callers may rely on the last phase being 1
        // and not merely close to it.
        EXPECT_EQ(record.phases.back(), 1.0f);
        EXPECT_EQ(record.completions, 1);
        EXPECT_EQ(record.phasesBeforeCompletion, record.phases.size());
        EXPECT_FALSE(Running(handle));
    }
}

// A routine's frame comes from the pool, the frame an ended routine of its size left: a
// driver started in it must call its own callbacks with its own captures, and one still
// running beside it must never be handed the same frame.
TEST_F(CoroutinesTest, DriversInReusedFramesCallOnlyTheirOwnCallbacks) {
    Runner& runner = NewRunner();
    // One Record for each driver, so a callback reached through the wrong frame would leave its
    // mark in another driver's counts.
    Record first;
    Record beside;
    Record again;
    runner.StartRoutine(Coroutines::Update(first.update(), 0.04f, first.complete()));
    // At 1/60 s a frame, two frames give 0.033 s and three give 0.05 s, so 0.04 s is passed in the
    // third. With the phase 0 of the start call that makes the four phases expected below.
    ASSERT_EQ(FramesUntil([&] { return first.completions == 1; }, 1.0f / 60.0f), 3);

    runner.StartRoutine(Coroutines::Update(beside.update(), 0.09f, beside.complete()));
    // Puts the driver beside it in mid-run, one frame old, before the next routine is created.
    testEngine.Step(1.0f / 60.0f);
    // Same size as the ended one's: it takes its frame; the driver beside it keeps its own.
    runner.StartRoutine(Coroutines::Update(again.update(), 0.04f, again.complete()));
    // 0.09 s lies between five frames (0.083 s) and six (0.1 s). One frame was stepped above, so
    // five remain, and the shorter driver needs just three of them to finish as well.
    ASSERT_EQ(FramesUntil([&] { return beside.completions == 1; }, 1.0f / 60.0f), 5);

    EXPECT_EQ(first.phases.size(), 4u) << "the ended driver is called no more";
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(again.completions, 1);
    EXPECT_EQ(again.phases.front(), 0.0f) << "a reused frame starts from its own first step";
    EXPECT_EQ(again.phases.back(), 1.0f);
    EXPECT_EQ(again.phases.size(), 4u);
    EXPECT_EQ(beside.phases.front(), 0.0f);
    EXPECT_EQ(beside.phases.back(), 1.0f);
    EXPECT_EQ(beside.phases.size(), 7u);
}

// Elapsed time adds up to 0.1, 0.6, 0.65, 0.95 and 1.15 s. With a duration of one second these are
// the phases themselves, except that the last is capped at 1.
TEST_F(CoroutinesTest, TheProgressDriverFollowsUnevenFramesWithoutLeavingZeroToOne) {
    Record record;
    NewRunner().StartRoutine(Coroutines::Update(record.update(), 1.0f, record.complete()));
    for (const float deltaTime : {0.1f, 0.5f, 0.05f, 0.3f, 0.2f}) {
        testEngine.Step(deltaTime);
    }
    ASSERT_EQ(record.completions, 1);
    ASSERT_EQ(record.phases.size(), 6u);
    // The elapsed time is a sum of floats that have no exact binary form, so a small tolerance is
    // allowed here.
    EXPECT_NEAR(record.phases[3], 0.65f, 1e-6);
    for (std::size_t i = 1; i < record.phases.size(); ++i) {
        EXPECT_GT(record.phases[i], record.phases[i - 1]);
        EXPECT_LE(record.phases[i], 1.0f);
    }
    // At 0.95 s the driver must not have rounded up or finished early; only the fifth frame passes
    // the full second.
    EXPECT_LT(record.phases[4], 1.0f);
    EXPECT_EQ(record.phases[5], 1.0f);
}

// Each way of ending is applied halfway through, from outside the routine, and must silence both
// the update and onComplete.
TEST_F(CoroutinesTest, AProgressDriverEndedEarlyNeverReachesOneNorCompletes) {
    struct Case {
        const char* name;
        // Takes the world, the runner and the handle so that every case fits one signature; each
        // lambda uses just the one it needs.
        std::function<void(engine::World&, Runner&, engine::RoutineHandle)> end;
    };
    const Case cases[] = {
        {"stopped by its handle", [](engine::World&, Runner& runner,
                                     engine::RoutineHandle handle) { runner.StopRoutine(handle); }},
        {"its object deactivated", [](engine::World&, Runner& runner,
                                      engine::RoutineHandle) { runner.object().SetActive(false); }},
        {"its object destroyed", [](engine::World& world, Runner& runner,
                                    engine::RoutineHandle) { world.Destroy(runner.object()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        Runner& runner = NewRunner();
        const engine::RoutineHandle handle =
            runner.StartRoutine(Coroutines::Update(record.update(), 1.0f, record.complete()));
        testEngine.Steps(2, 0.25f);

        c.end(testEngine.world(), runner, handle);
        // Eight frames are two seconds, twice the whole duration, so a driver that had survived
        // would have reached 1 and completed by now.
        testEngine.Steps(8, 0.25f);

        EXPECT_EQ(record.phases, (std::vector<float>{0.0f, 0.25f, 0.5f}));
        EXPECT_EQ(record.completions, 0);
        // Asked through the handle and not the runner, which one of the cases has destroyed along
        // with its object.
        EXPECT_FALSE(Running(handle));
    }
}

// Here the end comes from within the driver's own callback, while the routine is executing. The
// phase 0.5 that triggers it is still recorded, and nothing follows it.
TEST_F(CoroutinesTest, AProgressDriverWhoseUpdateHidesItsOwnObjectGetsNoFurtherStep) {
    Record record;
    Runner& runner = NewRunner();
    runner.StartRoutine(Coroutines::Update(
        [&](float phase) {
            record.phases.push_back(phase);
            if (phase >= 0.5f) {
                runner.object().SetActive(false);
            }
        },
        1.0f, record.complete()));
    testEngine.Steps(10, 0.25f);

    EXPECT_EQ(record.phases, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_EQ(record.completions, 0);
}

TEST_F(CoroutinesTest, AnEndedUpdateWhileCallsNothingMoreOnceItsTargetIsGone) {
    Record record;
    // The predicate captures this flag by reference, so clearing it between frames is what the
    // driver sees at its next step.
    bool alive = true;
    const engine::RoutineHandle handle = NewRunner().StartRoutine(
        Coroutines::UpdateWhile([&] { return alive; }, record.update(), 0.5f, record.complete()));
    testEngine.Step(0.25f);
    alive = false;
    // The first of these frames would have brought the elapsed time to 0.5 s and the phase to 1.
    // With the predicate false the routine ends instead, without a last phase or onComplete.
    testEngine.Steps(4, 0.25f);

    EXPECT_EQ(record.phases, (std::vector<float>{0.0f, 0.5f}));
    EXPECT_EQ(record.completions, 0);
    EXPECT_FALSE(Running(handle));
}

// ---- Delays ---------------------------------------------------------------------------------

TEST_F(CoroutinesTest, TheOneFrameDelayCompletesInTheNextFrameNeverInsideTheStartCall) {
    Record record;
    const engine::RoutineHandle handle =
        NewRunner().StartRoutine(Coroutines::WaitFrame(record.complete()));
    EXPECT_EQ(record.completions, 0);
    testEngine.Step();
    EXPECT_EQ(record.completions, 1);
    testEngine.Steps(3);
    EXPECT_EQ(record.completions, 1);
    EXPECT_FALSE(Running(handle));
}

// A delay ends in the first frame whose summed time reaches the seconds asked for: 0.3 s in frames
// of 0.125 s is short after two (0.25 s) and done after three (0.375 s).
TEST_F(CoroutinesTest, TheTimedDelayCompletesInTheFirstFrameItsSecondsHavePassed) {
    struct Case {
        float seconds;
        float deltaTime;
        int framesUntilComplete;
    };
    const Case cases[] = {
        {0.0f, 1.0f / 60.0f, 1},  // even no time at all waits for the next frame
        {-1.0f, 0.125f, 1},      {0.5f, 0.125f, 4}, {0.3f, 0.125f, 3}, {0.1f, 0.25f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s in frames of " << c.deltaTime);
        Record record;
        NewRunner().StartRoutine(Coroutines::WaitFor(c.seconds, record.complete()));
        // Holds for zero and negative seconds too, where a progress driver would already have
        // completed in the start call.
        EXPECT_EQ(record.completions, 0);
        EXPECT_EQ(FramesUntil([&] { return record.completions > 0; }, c.deltaTime),
                  c.framesUntilComplete);
        testEngine.Steps(3, c.deltaTime);
        EXPECT_EQ(record.completions, 1);
    }
}

// ---- Waiting for a condition ----------------------------------------------------------------

TEST_F(CoroutinesTest, AConditionThatAlreadyHoldsCompletesInsideTheStartCall) {
    int tests = 0;
    Record record;
    const engine::RoutineHandle handle = NewRunner().StartRoutine(Coroutines::WaitUntil(
        [&] {
            ++tests;
            return true;
        },
        record.complete()));
    EXPECT_EQ(record.completions, 1);
    // One test that succeeds is enough; the condition is not asked again before completing.
    EXPECT_EQ(tests, 1);
    EXPECT_FALSE(Running(handle));
}

TEST_F(CoroutinesTest, AConditionIsTestedOncePerFrameAndCompletesInTheFrameItFirstHolds) {
    int tests = 0;
    // Declared outside the loop because the condition captures it by reference. It is still 0
    // during the start call, so that first test fails.
    int frame = 0;
    Record record;
    NewRunner().StartRoutine(Coroutines::WaitUntil(
        [&] {
            ++tests;
            return frame >= 3;
        },
        record.complete()));
    for (frame = 1; frame <= 6; ++frame) {
        testEngine.Step();
        EXPECT_EQ(record.completions, frame >= 3 ? 1 : 0) << "frame " << frame;
    }
    // The loop runs on to frame 6, so a count of 4 also shows that testing stops once the
    // condition has held.
    EXPECT_EQ(tests, 4);  // at the start, then in frames 1, 2 and 3
}

TEST_F(CoroutinesTest, AConditionThatNeverHoldsKeepsTestingUntilTheRoutineIsStopped) {
    int tests = 0;
    Record record;
    Runner& runner = NewRunner();
    const engine::RoutineHandle handle = runner.StartRoutine(Coroutines::WaitUntil(
        [&] {
            ++tests;
            return false;
        },
        record.complete()));
    testEngine.Steps(100);
    EXPECT_TRUE(Running(handle));
    // One test in the start call plus one in each of the 100 frames.
    EXPECT_EQ(tests, 101);

    runner.StopRoutine(handle);
    testEngine.Steps(10);
    EXPECT_EQ(tests, 101);
    EXPECT_EQ(record.completions, 0);
}

// ---- All four routines ----------------------------------------------------------------------

struct Factory {
    const char* name;
    // Takes onComplete as an argument so that the same routine can be built with a recording
    // callback or with an empty one.
    std::function<engine::Routine(Coroutines::Callback onComplete)> make;
};

// The progress driver's factory keeps a reference to the record, so the record must outlive both
// the returned factories and the routines they make.
std::vector<Factory> Factories(Record& record) {
    return {
        {"progress driver",
         [&record](Coroutines::Callback done) {
             return Coroutines::Update(record.update(), 0.25f, std::move(done));
         }},
        {"one-frame delay",
         [](Coroutines::Callback done) { return Coroutines::WaitFrame(std::move(done)); }},
        {"timed delay",
         [](Coroutines::Callback done) { return Coroutines::WaitFor(0.25f, std::move(done)); }},
        {"wait for a condition",
         [](Coroutines::Callback done) {
             return Coroutines::WaitUntil([] { return true; }, std::move(done));
         }},
    };
}

TEST_F(CoroutinesTest, CreatingARoutineCallsNothingUntilItIsStarted) {
    Record record;
    int conditionTests = 0;
    // Holds the routines without starting them, so they exist as suspended coroutines through the
    // frames stepped below.
    std::vector<engine::Routine> built;
    for (const Factory& factory : Factories(record)) {
        built.push_back(factory.make(record.complete()));
    }
    built.push_back(Coroutines::WaitUntil([&] {
        ++conditionTests;
        return true;
    }));
    testEngine.Steps(5);
    // Destroys the routines while they are still unstarted; that must not run a callback either,
    // so the checks come after it.
    built.clear();

    EXPECT_TRUE(record.phases.empty());
    EXPECT_EQ(record.completions, 0);
    EXPECT_EQ(conditionTests, 0);
}

TEST_F(CoroutinesTest, EveryRoutineWithoutOnCompleteStillRunsToItsEnd) {
    Record record;
    for (const Factory& factory : Factories(record)) {
        SCOPED_TRACE(factory.name);
        // The empty braces make a Callback with no target. Calling an empty std::function throws,
        // so a routine has to test for one before completing.
        const engine::RoutineHandle handle = NewRunner().StartRoutine(factory.make({}));
        // Half a second in total, twice the 0.25 s that the progress driver and the timed delay
        // need.
        testEngine.Steps(4, 0.125f);
        EXPECT_FALSE(Running(handle));
    }
    // Only the progress driver writes phases. Stopping here when there are none keeps back() from
    // being called on an empty vector.
    ASSERT_FALSE(record.phases.empty());
    EXPECT_EQ(record.phases.back(), 1.0f);
}

TEST_F(CoroutinesTest, AnAwaitedRoutineStartsAtOnceAndTheAwaitingOneResumesInItsLastStep) {
    struct Case {
        const char* name;
        std::function<engine::Routine(Record&)> make;
        int framesUntilComplete;  // 0: inside the start call
    };
    const Case cases[] = {
        {"progress driver",
         [](Record& r) { return Coroutines::Update(r.update(), 0.25f, r.complete()); }, 2},
        {"one-frame delay", [](Record& r) { return Coroutines::WaitFrame(r.complete()); }, 1},
        {"timed delay", [](Record& r) { return Coroutines::WaitFor(0.25f, r.complete()); }, 2},
        {"condition that holds",
         [](Record& r) { return Coroutines::WaitUntil([] { return true; }, r.complete()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        // -1 means the code after co_await has not run. Once it has, this holds the completions
        // seen at that moment, so 1 proves that onComplete ran before the awaiting routine
        // resumed.
        int completionsSeenAfter = -1;
        NewRunner().StartRoutine(
            AwaitThen(c.make(record), [&] { completionsSeenAfter = record.completions; }));
        // With 0 frames the outer routine has already run to its end inside StartRoutine, so there
        // is nothing to step for.
        if (c.framesUntilComplete > 0) {
            EXPECT_EQ(completionsSeenAfter, -1);
            // Matches the count for the inner routine alone, 0.25 s being two frames of 0.125 s,
            // so awaiting adds no frame of its own.
            EXPECT_EQ(FramesUntil([&] { return completionsSeenAfter >= 0; }, 0.125f),
                      c.framesUntilComplete);
        }
        EXPECT_EQ(completionsSeenAfter, 1);
    }
}

TEST_F(CoroutinesTest, AnAwaitedProgressDriverTakesItsFirstStepInsideTheOuterStartCall) {
    Record record;
    NewRunner().StartRoutine(
        AwaitThen(Coroutines::Update(record.update(), 0.25f, record.complete()), [] {}));
    // No frame has been stepped, so phase 0 can only come from the inner driver being started
    // directly by the outer start call.
    EXPECT_EQ(record.phases, (std::vector<float>{0.0f}));
}

}  // namespace
