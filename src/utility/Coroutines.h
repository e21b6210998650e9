// Ready-made routines for the game's timed behaviour: a per-frame progress driver (the heart of
// every tween), a one-frame delay, a timed delay and a wait for a condition. Each factory only
// builds the routine; nothing is called until the caller starts it on a component or awaits it
// from one of its own routines, and then the first step runs inside that call. Progress runs on
// game time, advanced by the delta time of each frame the routine is stepped in. Stopping the
// routine, or deactivating the object that runs it, ends it without calling anything further.
// Every onComplete may be empty and is then skipped; onUpdate and condition are required. The
// callables are kept inside the routine's frame (see engine::InplaceFunction), so starting one
// of these routines allocates nothing.
#pragma once

#include "engine/core/InplaceFunction.h"
#include "engine/routine/Routine.h"

namespace Utility {

class Coroutines {
public:
    Coroutines() = delete;

    // Receives the progress of a driver, 0 in its first step and exactly 1 in its last.
    using UpdateAction = engine::InplaceFunction<void(float phase)>;
    using Callback = engine::InplaceFunction<void()>;
    using Condition = engine::InplaceFunction<bool()>;

    // Calls onUpdate(t / duration) every frame while t < duration, then onUpdate(1) and
    // onComplete in the same step; duration <= 0 does both inside the starting call.
    static engine::Routine Update(UpdateAction onUpdate, float duration, Callback onComplete = {});
    // Update for tweens: ends silently, calling nothing, in the first step in which `alive` is
    // false, so that a tween whose target was destroyed neither writes to it nor completes.
    static engine::Routine UpdateWhile(Condition alive, UpdateAction onUpdate, float duration,
                                       Callback onComplete = {});

    // onComplete runs one frame after the start, never inside the starting call.
    static engine::Routine WaitFrame(Callback onComplete = {});
    // onComplete runs in the first frame at least `seconds` of game time after the start; even
    // 0 seconds waits for the next frame.
    static engine::Routine WaitFor(float seconds, Callback onComplete = {});
    // Tests condition at the start and then once per frame; onComplete runs in the step where it
    // first holds, which is inside the starting call when it already holds.
    static engine::Routine WaitUntil(Condition condition, Callback onComplete = {});
};

}  // namespace Utility
