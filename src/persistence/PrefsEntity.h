// One value that outlives a run of the game (a volume, a level's state, a picture's state), bound
// to one key of the key-value store. The value is loaded lazily, on its first read or write, and
// kept in memory from then on: the store is read at most once per entity and run. A write that the
// comparer calls a real change first tells the onChange handlers (from, to) in subscription order,
// while reading the value still returns the old one, and then takes the change and marks the
// entity dirty. The store sees the value only when Save is called, and only if it is dirty; the
// store itself reaches persistent storage later, through Save of PrefsController. How a T is read,
// written and compared is given as functions, so one class serves every stored type. Entities are
// made by the factories of PrefsController, LevelCompletionExtension and
// CollectionItemStateExtension, owned by PrefsController and used on the main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Event.h"

template <class T>
class PrefsEntity {
public:
    // True when a and b count as the same value.
    using Compare = std::function<bool(const T& a, const T& b)>;
    // The value stored under key, or defaultValue when the key is absent.
    using Getter = std::function<T(const std::string& key, const T& defaultValue)>;
    using Setter = std::function<void(const std::string& key, const T& value)>;
    using Remover = std::function<void(const std::string& key)>;
    // A handler of a change from one value to another.
    using Change = typename engine::Event<T, T>::Handler;

    // Only keeps its arguments; the store is not touched until the value is first used.
    PrefsEntity(std::string prefsName, Compare comparer, Setter setter, Getter getter,
                Remover remover, T defaultValue)
        : m_value(std::move(defaultValue)),
          m_comparer(std::move(comparer)),
          m_prefsName(std::move(prefsName)),
          m_get(std::move(getter)),
          m_set(std::move(setter)),
          m_remove(std::move(remover)) {}

    // Not copyable: two copies would hold diverging values of one key, and the handlers would hear
    // only one of them. Moving keeps the handlers with the value.
    PrefsEntity(const PrefsEntity&) = delete;
    PrefsEntity& operator=(const PrefsEntity&) = delete;
    PrefsEntity(PrefsEntity&&) noexcept = default;
    PrefsEntity& operator=(PrefsEntity&&) noexcept = default;

    // --- Value
    // The first read loads the stored value, with the default for an absent key.
    T value() const {
        if (!m_isInit) {
            m_value = m_get(m_prefsName, m_value);
            m_isInit = true;
        }
        return m_value;
    }

    // Compares with the loaded value, never with an unloaded default; an equal value changes
    // nothing, not even the dirty flag. The store is not touched.
    void setValue(T value) {
        const T current = this->value();
        if (m_comparer(current, value)) {
            return;
        }
        if (!m_onChange.empty()) {
            m_onChange.Invoke(current, value);
        }
        m_value = std::move(value);
        m_dirty = true;
    }

    const std::string& prefsName() const { return m_prefsName; }

    // --- Store
    // Hands a pending change to the store; a value never changed in this run is never set, even
    // the default. Flushing the store is the caller's next step.
    void Save() {
        if (m_dirty) {
            m_set(m_prefsName, m_value);
            m_dirty = false;
        }
    }

    // Deletes the key from the store and nothing else: the value in memory still reads as before,
    // and a later Save of a dirty entity sets the key again.
    void Remove() { m_remove(m_prefsName); }

    // --- Change event
    engine::Event<T, T>& onChange() { return m_onChange; }

private:
    mutable T m_value;
    Compare m_comparer;
    std::string m_prefsName;
    mutable bool m_isInit = false;
    bool m_dirty = false;
    Getter m_get;
    Setter m_set;
    Remover m_remove;
    engine::Event<T, T> m_onChange;
};
