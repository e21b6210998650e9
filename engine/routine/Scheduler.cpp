#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

// ---- Routine and its awaiters -------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    Handle finished) noexcept {
    promise_type& promise = finished.promise();
    // A stop that came from inside this routine's last step (a completion callback that stops
    // the outer routine or hides its screen) ends the whole chain here: the outer routines
    // take no further step.
    if (promise.continuation && !promise.state->stopRequested) {
        promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    promise.state->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
    promise_type& inner = m_handle.promise();
    inner.state = outer.promise().state;
    inner.continuation = outer;
    inner.state->leaf = m_handle;
    // A routine stopped earlier in this step starts nothing new: the nested routine would
    // otherwise run its first step after the stop.
    if (inner.state->stopRequested) {
        return std::noop_coroutine();
    }
    return m_handle;
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    RoutineState& state = *routine.promise().state;
    state.leaf = routine;
    state.wait = RoutineState::Wait::FRAME;
}

void WaitSeconds::await_suspend(Routine::Handle routine) const noexcept {
    RoutineState& state = *routine.promise().state;
    state.leaf = routine;
    state.wait = RoutineState::Wait::SECONDS;
    state.waitStart = state.scheduler->time().time();
    state.waitSeconds = seconds;
}

void WaitCondition::await_suspend(Routine::Handle routine) {
    RoutineState& state = *routine.promise().state;
    state.leaf = routine;
    state.wait = RoutineState::Wait::CONDITION;
    state.condition = std::move(condition);
}

// ---- Scheduler ----------------------------------------------------------------------------

Scheduler::~Scheduler() {
    for (auto& state : m_states) {
        state->root = Routine{};
    }
}

RoutineHandle Scheduler::Start(Routine routine, const Component* owner) {
    if (!routine.valid() || routine.done()) {
        return {};
    }
    std::uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        // Slots are made many at a time (as many again as there are, at least SlotsAtOnce): a
        // screen that runs one routine more at once than the screens before it (a few looks
        // starting together by chance) then finds a slot ready rather than allocating.
        const std::size_t made = m_states.size();
        const std::size_t more = std::max(made, SlotsAtOnce);
        m_states.reserve(made + more);
        for (std::size_t i = 0; i < more; ++i) {
            m_states.push_back(std::make_unique<RoutineState>());
        }
        // Room for every slot to be freed, so that a routine's end never allocates.
        m_freeSlots.reserve(m_states.capacity());
        for (std::size_t i = made + more - 1; i > made; --i) {
            m_freeSlots.push_back(static_cast<std::uint32_t>(i));
        }
        slot = static_cast<std::uint32_t>(made);
    }
    RoutineState& state = *m_states[slot];
    state.slot = slot;
    state.scheduler = this;
    state.root = std::move(routine);
    state.root.m_handle.promise().state = &state;
    state.leaf = state.root.m_handle;
    state.wait = RoutineState::Wait::NONE;
    state.owner = owner;
    state.startFrame = m_time.frame();
    state.alive = true;
    state.finished = false;
    state.stopRequested = false;
    ++m_running;
    const RoutineHandle handle{slot, state.generation};
    Resume(state);
    return handle;
}

RoutineState* Scheduler::Lookup(RoutineHandle handle) const {
    if (!handle || handle.slot >= m_states.size()) {
        return nullptr;
    }
    RoutineState* state = m_states[handle.slot].get();
    return state->alive && state->generation == handle.generation ? state : nullptr;
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    const RoutineState* state = Lookup(handle);
    return state != nullptr && !state->stopRequested;
}

void Scheduler::Stop(RoutineHandle handle) {
    RoutineState* state = Lookup(handle);
    if (state == nullptr) {
        return;
    }
    if (state->running) {
        state->stopRequested = true;
    } else {
        Free(*state);
    }
}

void Scheduler::StopAllOwnedBy(const Component* owner) {
    for (auto& state : m_states) {
        if (state->alive && state->owner == owner) {
            if (state->running) {
                state->stopRequested = true;
            } else {
                Free(*state);
            }
        }
    }
}

void Scheduler::Step() {
    const std::uint64_t frame = m_time.frame();
    // Indexed, because steps may start routines and so grow the table.
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        RoutineState& state = *m_states[i];
        if (!state.alive || state.running || state.stopRequested || state.startFrame == frame) {
            continue;
        }
        bool ready = false;
        switch (state.wait) {
            case RoutineState::Wait::NONE:
            case RoutineState::Wait::FRAME:
                ready = true;
                break;
            case RoutineState::Wait::SECONDS:
                ready = m_time.time() - state.waitStart >= state.waitSeconds;
                break;
            case RoutineState::Wait::CONDITION:
                state.running = true;  // a condition that stops its own routine must not free it
                ready = state.condition();
                state.running = false;
                if (state.stopRequested) {
                    Free(state);
                    continue;
                }
                break;
        }
        if (ready) {
            Resume(state);
        }
    }
}

double Scheduler::NextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& state : m_states) {
        if (!state->alive || state->stopRequested) {
            continue;
        }
        if (state->wait != RoutineState::Wait::SECONDS) {
            return m_time.time();
        }
        due = std::min(due, state->waitStart + static_cast<double>(state->waitSeconds));
    }
    return due;
}

void Scheduler::Resume(RoutineState& state) {
    state.running = true;
    state.wait = RoutineState::Wait::NONE;
    state.condition = nullptr;
    state.leaf.resume();
    state.running = false;
    if (state.finished || state.stopRequested) {
        Free(state);
    }
}

void Scheduler::Free(RoutineState& state) {
    state.alive = false;
    state.owner = nullptr;
    state.condition = nullptr;
    state.leaf = {};
    if (++state.generation == 0) {
        state.generation = 1;
    }
    --m_running;
    // Destroying the frames runs destructors of their locals, which may stop other routines;
    // the state is already released, so that is safe.
    Routine frames = std::move(state.root);
    m_freeSlots.push_back(state.slot);
}

}  // namespace engine
