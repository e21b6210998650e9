#include "utility/Coroutines.h"

#include <utility>

#include "engine/routine/Scheduler.h"

namespace Utility {

namespace {

// One frame's wait that hands back the delta time of the frame it resumes in, taken from the
// scheduler that runs the routine, so that progress follows the world the routine lives in.
struct NextFrameDelta {
    engine::Routine::Handle routine;

    bool await_ready() const noexcept { return false; }
    void await_suspend(engine::Routine::Handle handle) noexcept {
        routine = handle;
        engine::NextFrame{}.await_suspend(handle);
    }
    float await_resume() const noexcept {
        return routine.promise().state->scheduler->time().deltaTime();
    }
};

}  // namespace

engine::Routine Coroutines::Update(UpdateAction onUpdate, float duration, Callback onComplete) {
    return UpdateWhile({}, std::move(onUpdate), duration, std::move(onComplete));
}

engine::Routine Coroutines::UpdateWhile(Condition alive, UpdateAction onUpdate, float duration,
                                        Callback onComplete) {
    float t = 0;
    while (!alive || alive()) {
        if (t < duration) {
            onUpdate(t / duration);
            t += co_await NextFrameDelta{};
            continue;
        }
        // The end value is always delivered, however far the last frame overshot the duration.
        onUpdate(1.0f);
        if (onComplete) {
            onComplete();
        }
        co_return;
    }
}

engine::Routine Coroutines::WaitFrame(Callback onComplete) {
    co_await engine::NextFrame{};
    if (onComplete) {
        onComplete();
    }
}

engine::Routine Coroutines::WaitFor(float seconds, Callback onComplete) {
    co_await engine::WaitSeconds{seconds};
    if (onComplete) {
        onComplete();
    }
}

engine::Routine Coroutines::WaitUntil(Condition condition, Callback onComplete) {
    // Polled with one-frame waits rather than the scheduler's condition wait, so that every test
    // of the condition is a step of this routine, like every other callback here.
    while (!condition()) {
        co_await engine::NextFrame{};
    }
    if (onComplete) {
        onComplete();
    }
}

}  // namespace Utility
