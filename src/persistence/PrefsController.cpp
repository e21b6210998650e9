/*
 * Keeps the game's stored values in memory as entities and connects them to the key-value store
 * through small read, write and delete functions. The volumes exist from construction, while
 * levels and pictures are added by the Init methods. A change travels in three steps: setValue
 * alters memory, the entity's own Save hands it to the store, and Save here starts the flush.
 * Without the middle step the flush does not carry the change.
 */
#include "persistence/PrefsController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/store/KeyValueStore.h"
#include "persistence/CollectionItemStateExtension.h"
#include "persistence/LevelCompletionExtension.h"

namespace {

std::unique_ptr<PrefsController>& InstanceSlot() {
    // Built on first use, so it does not depend on the order in which other files' statics are
    // initialised.
    static std::unique_ptr<PrefsController> instance;
    return instance;
}

std::string LevelStateName(LevelCompletion state) {
    switch (state) {
        case LevelCompletion::CLOSED:
            return "CLOSED (0)";
        case LevelCompletion::CURRENT:
            return "CURRENT (2)";
        case LevelCompletion::COMPLETED:
            return "COMPLETED (3)";
    }
    // Reached by a code the switch does not name, which is then shown as a bare number.
    return std::to_string(static_cast<std::int32_t>(state));
}

void DeleteKey(const std::string& key) {
    engine::KeyValueStore::Current().DeleteKey(key);
}

}  // namespace

// --- The single instance

PrefsController::PrefsController()
    : m_musicVolume(FloatPrefs("music_volume", 1.0f)),
      m_soundVolume(FloatPrefs("sounds_volume", 1.0f)) {}

PrefsController& PrefsController::Instance() {
    auto& instance = InstanceSlot();
    if (!instance) {
        // The constructor is private, so std::make_unique could not call it.
        instance.reset(new PrefsController());
    }
    return *instance;
}

void PrefsController::ReleaseInstance() {
    // The next instance starts without levels or pictures, so InitLevels and InitCollection must
    // run again on it.
    InstanceSlot().reset();
}

// --- Levels and pictures

void PrefsController::InitLevels(std::span<const std::string> levelNames) {
    // Names already held are not looked for, so a second call would add a second entity for the
    // same key. Appending to a deque leaves references to earlier entities valid.
    for (std::size_t i = 0; i < levelNames.size(); ++i) {
        const LevelCompletion defaultValue =
            i == 0 ? LevelCompletion::CURRENT : LevelCompletion::CLOSED;
        m_levels.push_back(
            LevelCompletionExtension::LevelCompletionPrefs(levelNames[i], defaultValue));
    }
    NormaliseLevels();
}

LevelCompletion PrefsController::NearestLevelState(std::int32_t code) {
    // The tests must stay in ascending order, as each takes what the one before left: -4 and 0
    // give CLOSED, 2 gives CURRENT, 3 and 7 give COMPLETED.
    if (code <= static_cast<std::int32_t>(LevelCompletion::CLOSED)) {
        return LevelCompletion::CLOSED;
    }
    // 1 lies between CLOSED and CURRENT: the level stays playable rather than locked.
    if (code <= static_cast<std::int32_t>(LevelCompletion::CURRENT)) {
        return LevelCompletion::CURRENT;
    }
    return LevelCompletion::COMPLETED;
}

void PrefsController::NormaliseLevels() {
    for (auto& level : m_levels) {
        // This first read loads the level from the store, so the store must be installed by now.
        const auto code = static_cast<std::int32_t>(level.value());
        const LevelCompletion nearest = NearestLevelState(code);
        if (static_cast<std::int32_t>(nearest) != code) {
            engine::Log::Error("Argument out of range: state = " + std::to_string(code) +
                               " for the level \"" + level.prefsName() +
                               "\" (a level state is 0, 2 or 3); it is read as " +
                               LevelStateName(nearest) + ".");
            // Also marks the entity dirty, so the corrected state reaches the store with that
            // level's next Save.
            level.setValue(nearest);
        }
    }
    // Needs the corrected codes: a stored 7 would not equal COMPLETED here and would pass for an
    // unfinished level. With 3, 3, 0, 0 the third level is found and becomes CURRENT; with 3, 2, 0
    // the second is already CURRENT and nothing changes. With no levels, or all completed, the
    // search reaches the end.
    const auto firstOpen = std::find_if(m_levels.begin(), m_levels.end(), [](const auto& level) {
        return level.value() != LevelCompletion::COMPLETED;
    });
    if (firstOpen != m_levels.end() && firstOpen->value() == LevelCompletion::CLOSED) {
        firstOpen->setValue(LevelCompletion::CURRENT);
    }
}

void PrefsController::InitCollection(std::span<const std::string> elementNames) {
    for (const std::string& name : elementNames) {
        if (!m_collection.contains(name)) {
            m_collection.emplace(name, CollectionItemStateExtension::CollectionItemStatePrefs(
                                           name, CollectionItemState::CLOSED));
        }
    }
}

// --- Store

bool PrefsController::Save() {
    return engine::KeyValueStore::Current().StartFlush();
}

void PrefsController::Reset() {
    engine::KeyValueStore::Current().DeleteAll();
}

// --- Factories

PrefsEntity<float> PrefsController::FloatPrefs(std::string key, float defaultValue) {
    // With the approximate comparer, a volume step within the tolerance is dropped: no handler
    // hears it and the entity stays clean. Each step is compared with the value held, so small
    // steps in one direction count once their sum exceeds the tolerance.
    return PrefsEntity<float>(
        std::move(key), &Approximately,
        [](const std::string& name, const float& value) {
            engine::KeyValueStore::Current().SetFloat(name, value);
        },
        [](const std::string& name, const float& fallback) {
            return engine::KeyValueStore::Current().GetFloat(name, fallback);
        },
        &DeleteKey, defaultValue);
}

PrefsEntity<std::int32_t> PrefsController::IntPrefs(std::string key, std::int32_t defaultValue) {
    return PrefsEntity<std::int32_t>(
        std::move(key), [](const std::int32_t& a, const std::int32_t& b) { return a == b; },
        [](const std::string& name, const std::int32_t& value) {
            engine::KeyValueStore::Current().SetInt(name, value);
        },
        [](const std::string& name, const std::int32_t& fallback) {
            return engine::KeyValueStore::Current().GetInt(name, fallback);
        },
        &DeleteKey, defaultValue);
}

// An absent text and an empty one are different values here, so going from one to the other counts
// as a change.
PrefsEntity<std::optional<std::string>> PrefsController::StringPrefs(std::string key) {
    using Text = std::optional<std::string>;
    // Optional's equality: two absent texts are equal, otherwise an ordinal comparison.
    return PrefsEntity<Text>(
        std::move(key), [](const Text& a, const Text& b) { return a == b; },
        [](const std::string& name, const Text& value) {
            engine::KeyValueStore::Current().SetString(name, value);
        },
        [](const std::string& name, const Text& fallback) {
            return engine::KeyValueStore::Current().GetString(name, fallback);
        },
        &DeleteKey, std::nullopt);
}

PrefsEntity<bool> PrefsController::BoolPrefs(std::string key, bool defaultValue) {
    return PrefsEntity<bool>(
        std::move(key), [](const bool& a, const bool& b) { return a == b; }, &SetBool, &GetBool,
        &DeleteKey, defaultValue);
}

bool PrefsController::GetBool(const std::string& key, const bool& defaultValue) {
    // The default takes the same path as a stored value: true goes in as 1 and an absent key
    // compares equal to 1 again.
    return engine::KeyValueStore::Current().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsController::SetBool(const std::string& key, const bool& value) {
    engine::KeyValueStore::Current().SetInt(key, value ? 1 : 0);
}

bool PrefsController::Approximately(const float& a, const float& b) {
    return engine::Approximately(a, b);
}
