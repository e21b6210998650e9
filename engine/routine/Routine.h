// A Routine is a lazy C++20 coroutine that the scheduler steps once per frame on the main
// thread. It does nothing until it is started on a component (Component::StartRoutine) or
// awaited from another routine; starting runs its first step inside the starting call.
//
// Inside a routine a step ends with one of:
//   co_await NextFrame{};             resume in the next frame
//   co_await WaitSeconds{s};          resume in the first frame at least s seconds of game time on
//   co_await WaitCondition{fn};       fn is tested at once, then once per frame without resuming
//   co_await SomeOtherRoutine(...);   nested: its first step runs at once, and this routine
//                                     resumes right after it ends
// or by finishing. Coroutine parameters are taken by value; capturing lambdas are never
// coroutines (their captures die with the lambda, before the routine is done).
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/RoutineFramePool.h"

namespace engine {

class Scheduler;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // The scheduler's record of the outermost routine this one runs in; set when started.
        RoutineState* state = nullptr;
        // The routine that awaits this one, resumed when this one ends.
        std::coroutine_handle<promise_type> continuation;

        // Frames come from the pool, so that starting a routine allocates nothing once one of
        // its size has run before.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Free(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle finished) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }

    // Awaiting a routine from another routine runs it nested (see above).
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

private:
    friend class Scheduler;
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }

    Handle m_handle;
};

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Resume in the first frame in which at least `seconds` of game time have passed since the
// wait began. Never resumes inside the step that began it, even for 0 seconds.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Resume in the frame in which `condition` first returns true; tested at once, so a condition
// that already holds does not suspend.
struct WaitCondition {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}
};

}  // namespace engine
