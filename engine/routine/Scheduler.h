// The routine scheduler: it owns every running routine, steps each once per frame when its wait
// is over, and stops routines by handle or with their component. A routine started during a
// frame gets no second step in that frame. A routine stopped from inside its own step (a
// completion callback that hides the screen running it) is released when that step reaches
// its next suspension, never while it runs; the end of a nested routine counts as one, so a
// stop from however deep ends every routine of the chain without another step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameTime.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

// A weak handle to a started routine; stale handles (finished or stopped routines) are no-ops.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineState {
    enum class Wait { NONE, FRAME, SECONDS, CONDITION };

    Scheduler* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    Wait wait = Wait::NONE;
    double waitStart = 0;
    float waitSeconds = 0;
    std::function<bool()> condition;
    const Component* owner = nullptr;
    std::uint64_t startFrame = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool alive = false;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

class Scheduler {
public:
    // Routine slots made together when none is free.
    static constexpr std::size_t SlotsAtOnce = 32;

    explicit Scheduler(const GameTime& time) : m_time(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the routine's first step now; the handle is already stale if it finished there.
    // Components call this through Component::StartRoutine.
    RoutineHandle Start(Routine routine, const Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    // One frame: every routine whose wait is over takes its next step.
    void Step();

    // The game time at which a routine next takes a step: the current time when one waits for
    // a frame or a condition, the end of the earliest timed wait otherwise, infinity when
    // none runs.
    double NextDue() const;

    std::size_t runningCount() const { return m_running; }
    const GameTime& time() const { return m_time; }

private:
    RoutineState* Lookup(RoutineHandle handle) const;
    void Resume(RoutineState& state);
    void Free(RoutineState& state);

    const GameTime& m_time;
    std::vector<std::unique_ptr<RoutineState>> m_states;
    std::vector<std::uint32_t> m_freeSlots;
    std::size_t m_running = 0;
};

}  // namespace engine
