// Weak references to engine objects. Every scene object and component owns a slot in one
// process-wide table; a Ref<T> holds the slot and the generation it saw. Destroying the target
// bumps the generation, so every Ref to it reads empty from then on and never touches freed
// memory. Anything kept across a frame or a co_await is a Ref, never a raw pointer.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Handled;

// The table behind Ref; main thread only.
class HandleTable {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;  // 0 never names a live target
    };

    static Handle Acquire(Handled* target);
    static void Release(Handle handle);
    static Handled* Lookup(Handle handle) {
        const auto& entries = Entries();
        if (handle.generation == 0 || handle.slot >= entries.size()) {
            return nullptr;
        }
        const Entry& entry = entries[handle.slot];
        return entry.generation == handle.generation ? entry.target : nullptr;
    }

private:
    struct Entry {
        Handled* target = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Entry>& Entries();
    static std::vector<std::uint32_t>& FreeSlots();
};

// Base of everything a Ref can point at. Not copyable: a handle names one object.
class Handled {
public:
    Handled() : m_handle(HandleTable::Acquire(this)) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { InvalidateHandle(); }

    HandleTable::Handle handle() const { return m_handle; }
    // Every Ref to this object reads empty from now on.
    void InvalidateHandle() {
        if (m_handle.generation != 0) {
            HandleTable::Release(m_handle);
            m_handle = {};
        }
    }

private:
    HandleTable::Handle m_handle;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            m_handle = target->handle();
        }
    }
    Ref(T& target) : m_handle(target.handle()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_handle(other.rawHandle()) {}

    // The target, or nullptr once it is destroyed (or if none was set).
    T* get() const {
        static_assert(std::is_base_of_v<Handled, T>, "Ref<T> needs a scene object or a component");
        Handled* target = HandleTable::Lookup(m_handle);
        return target != nullptr ? static_cast<T*>(target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const {
        return m_handle.slot == other.m_handle.slot &&
               m_handle.generation == other.m_handle.generation;
    }
    void reset() { m_handle = {}; }

    HandleTable::Handle rawHandle() const { return m_handle; }

private:
    HandleTable::Handle m_handle;
};

}  // namespace engine
