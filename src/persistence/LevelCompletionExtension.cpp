/*
 * Connects a level's state to an integer in the key-value store: the factory gives PrefsEntity a
 * reader, a writer and a delete function, and none of them runs until the entity is used.
 */
#include "persistence/LevelCompletionExtension.h"

#include <cstdint>
#include <utility>

#include "engine/store/KeyValueStore.h"

PrefsEntity<LevelCompletion> LevelCompletionExtension::LevelCompletionPrefs(
    std::string key, LevelCompletion defaultValue) {
    return PrefsEntity<LevelCompletion>(
        std::move(key), [](const LevelCompletion& a, const LevelCompletion& b) { return a == b; },
        &SetLevelCompletion, &GetLevelCompletion,
        [](const std::string& name) { engine::KeyValueStore::Current().DeleteKey(name); },
        defaultValue);
}

void LevelCompletionExtension::SetLevelCompletion(const std::string& key,
                                                  const LevelCompletion& value) {
    engine::KeyValueStore::Current().SetInt(key, static_cast<std::int32_t>(value));
}

LevelCompletion LevelCompletionExtension::GetLevelCompletion(const std::string& key,
                                                             const LevelCompletion& defaultValue) {
    // A stored 1 or 7 passes through the cast unchanged and equals no named state, so
    // PrefsController::NormaliseLevels has to run before the value is relied on.
    return static_cast<LevelCompletion>(
        engine::KeyValueStore::Current().GetInt(key, static_cast<std::int32_t>(defaultValue)));
}
