/*
 * Checks when the steps of coroutines run. Each routine writes to a journal as it goes, and the
 * tests compare the journal after a start, a frame or a stop. The fixture's probe starts the
 * routines, and the world's scheduler carries them on as the game steps, until they end, are
 * stopped by handle or lose their active object. A routine that stops itself still finishes the
 * step it is in, whereas a stop from within a nested routine keeps the outer ones from resuming.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitCondition;
using engine::WaitSeconds;
using test::Journal;

namespace {

// Routines write "<tag><step>" into the journal at every step.
Routine Frames(Journal* journal, std::string tag, int frames) {
    // With 2 frames the entries are tag0 in the start call, tag1 after one frame and tagend after
    // two. The tag is taken by value so that it lives in the coroutine's frame; a reference to the
    // caller's temporary would dangle after the first suspension.
    for (int i = 0; i < frames; ++i) {
        journal->push_back(tag + std::to_string(i));
        co_await NextFrame{};
    }
    journal->push_back(tag + "end");
}

Routine Seconds(Journal* journal, float seconds) {
    journal->push_back("start");
    co_await WaitSeconds{seconds};
    journal->push_back("done");
}

Routine Until(Journal* journal, std::function<bool()> condition) {
    journal->push_back("start");
    // The condition moves into the awaited object, but whatever it captures by reference must
    // outlive the wait.
    co_await WaitCondition{std::move(condition)};
    journal->push_back("done");
}

Routine Outer(Journal* journal) {
    journal->push_back("outer-before");
    co_await Frames(journal, "inner", 1);
    journal->push_back("outer-after");
    co_await NextFrame{};
    journal->push_back("outer-end");
}

// Tells the test when its frame is destroyed, however the routine ends.
struct Sentinel {
    std::shared_ptr<int> destroyed;
    // The counter is shared, so it is still there to be raised even if the frame goes after the
    // test's own pointer.
    ~Sentinel() { ++*destroyed; }
};

Routine Holding(std::shared_ptr<int> destroyed) {
    Sentinel sentinel{destroyed};
    // Never ends by itself, so the sentinel's count can rise only when the frame is destroyed from
    // outside.
    for (;;) {
        co_await NextFrame{};
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the journal and the engine must stand
    // before the two references made from them here.
    RoutineTest()
        : object(game.world().CreateObject("runner")),
          runner(object.AddComponent<test::Probe>(scratch)) {}

    Journal scratch;  // outlives the engine, whose teardown still writes to it
    Journal journal;
    test::TestEngine game;
    engine::SceneObject& object;
    test::Probe& runner;
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartCall) {
    runner.StartRoutine(Frames(&journal, "f", 2));
    EXPECT_EQ(journal, (Journal{"f0"}));
    game.Step();
    EXPECT_EQ(journal, (Journal{"f0", "f1"}));
    game.Step();
    EXPECT_EQ(journal, (Journal{"f0", "f1", "fend"}));
}

TEST_F(RoutineTest, ARoutineStartedDuringAFrameGetsNoSecondStepInThatFrame) {
    bool started = false;
    runner.onUpdate = [&] {
        // The update runs every frame; the flag keeps the second one from starting another
        // routine.
        if (!started) {
            started = true;
            runner.StartRoutine(Frames(&journal, "f", 1));
        }
    };
    game.Step();
    EXPECT_EQ(journal, (Journal{"f0"}));
    game.Step();
    EXPECT_EQ(journal, (Journal{"f0", "fend"}));
}

TEST_F(RoutineTest, TimedWaitsResumeInTheFirstFrameWithEnoughGameTime) {
    struct Case {
        float seconds;
        float delta;
        int framesUntilDone;
    };
    // 0.25 s in frames of 0.1 s ends in the third, at 0.3 s. Reaching the time exactly is enough,
    // as 1.0 s in two halves shows, and a wait of zero still takes one frame.
    for (const Case& c :
         {Case{0.0f, 0.1f, 1}, Case{0.25f, 0.1f, 3}, Case{0.2f, 0.25f, 1}, Case{1.0f, 0.5f, 2}}) {
        journal.clear();
        runner.StartRoutine(Seconds(&journal, c.seconds));
        int frames = 0;
        // The limit turns a wait that never ends into a failed check instead of a hang.
        while (journal.size() < 2 && frames < 100) {
            game.Step(c.delta);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilDone) << c.seconds << " s in frames of " << c.delta;
    }
}

TEST_F(RoutineTest, AConditionIsTestedAtOnceThenOncePerFrameWithoutResuming) {
    runner.StartRoutine(Until(&journal, [] { return true; }));
    EXPECT_EQ(journal, (Journal{"start", "done"}));

    journal.clear();
    int tests = 0;
    // Counts its own calls, so the checks can tell a test of the condition from a resumption of
    // the routine.
    runner.StartRoutine(Until(&journal, [&] { return ++tests >= 3; }));
    EXPECT_EQ(tests, 1);
    game.Step();
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(journal, (Journal{"start"}));
    game.Step();
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(journal, (Journal{"start", "done"}));
}

TEST_F(RoutineTest, ANestedRoutineStartsAtOnceAndTheOuterResumesRightAfterIt) {
    runner.StartRoutine(Outer(&journal));
    EXPECT_EQ(journal, (Journal{"outer-before", "inner0"}));
    // One frame carries both routines on: the inner one ends, and the outer one runs to its own
    // next wait in the same step.
    game.Step();
    EXPECT_EQ(journal, (Journal{"outer-before", "inner0", "innerend", "outer-after"}));
    game.Step();
    EXPECT_EQ(journal.back(), "outer-end");
}

TEST_F(RoutineTest, StoppingByHandleEndsTheRoutineAndAStaleHandleIsHarmless) {
    const RoutineHandle handle = runner.StartRoutine(Frames(&journal, "f", 5));
    runner.StopRoutine(handle);
    game.Steps(3);
    EXPECT_EQ(journal, (Journal{"f0"}));

    runner.StopRoutine(handle);  // stale
    // Started after the stop so that it can take the freed slot, which is what makes the old
    // handle worth trying again.
    const RoutineHandle other = runner.StartRoutine(Frames(&journal, "g", 1));
    runner.StopRoutine(handle);  // the slot may be reused; the stale handle must not stop it
    EXPECT_TRUE(game.world().scheduler().IsRunning(other));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsItsRoutinesAndFreesTheirFrames) {
    auto destroyed = std::make_shared<int>(0);
    runner.StartRoutine(Holding(destroyed));
    object.SetActive(false);
    // No step in between: the frame is freed within the deactivation itself.
    EXPECT_EQ(*destroyed, 1);

    object.SetActive(true);
    runner.StartRoutine(Holding(destroyed));
    runner.StartRoutine(Frames(&journal, "f", 10));
    game.world().Destroy(object);
    EXPECT_EQ(*destroyed, 2);
    game.Steps(2);
    EXPECT_EQ(journal, (Journal{"f0"}));
    EXPECT_EQ(game.world().scheduler().runningCount(), 0u);
}

Routine StopsItself(Journal* journal, test::Probe* runner, RoutineHandle* self) {
    journal->push_back("step");
    // Ends the start call, so the stop below happens in a step resumed by the scheduler.
    co_await NextFrame{};
    // A completion callback that hides the screen running this routine.
    runner->object().SetActive(false);
    journal->push_back("after-stop");  // the step still runs to its end
    co_await NextFrame{};
    journal->push_back("never");
    (void)self;
}

TEST_F(RoutineTest, ARoutineStoppedFromInsideItsOwnStepIsReleasedAtItsNextSuspension) {
    RoutineHandle handle;
    handle = runner.StartRoutine(StopsItself(&journal, &runner, &handle));
    game.Step();
    EXPECT_EQ(journal, (Journal{"step", "after-stop"}));
    EXPECT_FALSE(game.world().scheduler().IsRunning(handle));
    // Showing the object again must not bring the stopped routine back.
    object.SetActive(true);
    game.Steps(2);
    EXPECT_EQ(journal, (Journal{"step", "after-stop"}));
    EXPECT_EQ(game.world().scheduler().runningCount(), 0u);
}

Routine StopsByHandle(Journal* journal, test::Probe* runner, RoutineHandle* self) {
    journal->push_back("step");
    co_await NextFrame{};
    // Read through a pointer because the handle exists only once StartRoutine has returned; after
    // the first wait the test has stored it.
    runner->StopRoutine(*self);
    journal->push_back("after-stop");
    co_await NextFrame{};
    journal->push_back("never");
}

TEST_F(RoutineTest, StoppingItsOwnHandleInsideAStepFinishesThatStepAndNoMore) {
    RoutineHandle self;
    self = runner.StartRoutine(StopsByHandle(&journal, &runner, &self));
    game.Steps(3);
    EXPECT_EQ(journal, (Journal{"step", "after-stop"}));
    EXPECT_EQ(game.world().scheduler().runningCount(), 0u);
}

// The last step of a nested routine calls `onEnd`, as a tween calls its completion callback.
Routine EndsWith(Journal* journal, int frames, std::function<void()> onEnd) {
    // With 0 frames it never suspends, so onEnd runs inside the call that started the outermost
    // routine.
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    journal->push_back("inner-end");
    onEnd();
}

Routine Wraps(Journal* journal, int frames, std::function<void()> onEnd) {
    co_await EndsWith(journal, frames, std::move(onEnd));
    journal->push_back("middle-after");
}

Routine Awaits(Journal* journal, int depth, int frames, std::function<void()> onEnd) {
    journal->push_back("outer-before");
    if (depth == 1) {
        co_await EndsWith(journal, frames, std::move(onEnd));
    } else {
        co_await Wraps(journal, frames, std::move(onEnd));
    }
    journal->push_back("outer-after");
    co_await NextFrame{};
    journal->push_back("outer-end");
}

TEST_F(RoutineTest, AStopFromInsideANestedRoutinesLastStepEndsTheOuterRoutineAtOnce) {
    struct Case {
        const char* name;
        int depth;   // 1: the outer awaits the routine that stops; 2: through one in between
        int frames;  // 0: the stop comes inside the start call (no handle exists yet)
        bool byHandle;
    };
    const Case cases[] = {
        {"by handle, a frame later", 1, 1, true},
        {"by hiding the screen, a frame later", 1, 1, false},
        {"by hiding the screen, in the starting step", 1, 0, false},
        {"by handle, two routines deep", 2, 1, true},
        {"by hiding the screen, two routines deep", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // An earlier case may have left the object hidden, and the routine needs an active one to
        // start on.
        object.SetActive(true);
        RoutineHandle handle;
        // Captures the handle by reference, since it is assigned only after this lambda is made.
        // With 0 frames the stop would come before that assignment, so that case stops by hiding
        // the object.
        auto stop = [&] {
            if (c.byHandle) {
                runner.StopRoutine(handle);
            } else {
                object.SetActive(false);
            }
        };
        handle = runner.StartRoutine(Awaits(&journal, c.depth, c.frames, stop));
        game.Steps(3);
        // Neither "middle-after" nor "outer-after" may appear: the end of the inner routine is
        // where the stop takes hold, and those waiting on it are not resumed.
        EXPECT_EQ(journal, (Journal{"outer-before", "inner-end"}));
        EXPECT_EQ(game.world().scheduler().runningCount(), 0u);
    }
}

}  // namespace
