// A callable kept inside the object itself, like std::function but never on the heap: the
// callbacks and per-frame actions of tweens and waits live in their routine's (pooled) frame,
// so starting a tween allocates nothing. A callable larger than Capacity does not compile;
// capture Refs and values rather than whole objects, or let a routine of its own hold the state.
// Copyable and movable (the callable is copied or moved); empty by default, and calling an
// empty one is a fault (checked in debug builds).
#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    template <class F, class Callable = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Callable, InplaceFunction> &&
                                       std::is_invocable_r_v<R, Callable&, Args...>>>
    InplaceFunction(F&& callable) {
        static_assert(sizeof(Callable) <= Capacity,
                      "the callable's captures do not fit in an InplaceFunction: capture less "
                      "(Refs and values), or keep the state in a routine of its own");
        static_assert(alignof(Callable) <= alignof(std::max_align_t),
                      "an InplaceFunction keeps callables of ordinary alignment only");
        new (m_storage) Callable(std::forward<F>(callable));
        m_ops = &OpsFor<Callable>;
    }

    InplaceFunction(const InplaceFunction& other) : m_ops(other.m_ops) {
        if (m_ops != nullptr) {
            m_ops->copy(m_storage, other.m_storage);
        }
    }
    // The one moved from is left empty.
    InplaceFunction(InplaceFunction&& other) noexcept : m_ops(std::exchange(other.m_ops, nullptr)) {
        if (m_ops != nullptr) {
            m_ops->move(m_storage, other.m_storage);
        }
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            InplaceFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            m_ops = std::exchange(other.m_ops, nullptr);
            if (m_ops != nullptr) {
                m_ops->move(m_storage, other.m_storage);
            }
        }
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return m_ops != nullptr; }

    // Like std::function, a const call may run a callable that changes its own captures.
    R operator()(Args... args) const {
        assert(m_ops != nullptr && "an empty InplaceFunction was called");
        return m_ops->call(const_cast<std::byte*>(m_storage), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(std::byte* storage, Args&&... args);
        void (*copy)(std::byte* to, const std::byte* from);
        // Moves the callable and ends the one left behind.
        void (*move)(std::byte* to, std::byte* from);
        void (*destroy)(std::byte* storage);
    };

    template <class Callable>
    static constexpr Ops OpsFor = {
        [](std::byte* storage, Args&&... args) -> R {
            return (*std::launder(reinterpret_cast<Callable*>(storage)))(
                std::forward<Args>(args)...);
        },
        [](std::byte* to, const std::byte* from) {
            new (to) Callable(*std::launder(reinterpret_cast<const Callable*>(from)));
        },
        [](std::byte* to, std::byte* from) {
            Callable* source = std::launder(reinterpret_cast<Callable*>(from));
            new (to) Callable(std::move(*source));
            source->~Callable();
        },
        [](std::byte* storage) { std::launder(reinterpret_cast<Callable*>(storage))->~Callable(); },
    };

    void Reset() {
        if (m_ops != nullptr) {
            m_ops->destroy(m_storage);
            m_ops = nullptr;
        }
    }

    alignas(std::max_align_t) std::byte m_storage[Capacity];
    const Ops* m_ops = nullptr;
};

}  // namespace engine
