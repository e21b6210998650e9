// Builds the persisted state of one level, stored as its integer code under the level's name in
// the running game's key-value store (KeyValueStore::Current, reached at each read and write).
#pragma once

#include <string>

#include "persistence/LevelCompletion.h"
#include "persistence/PrefsEntity.h"

class LevelCompletionExtension {
public:
    LevelCompletionExtension() = delete;

    static PrefsEntity<LevelCompletion> LevelCompletionPrefs(std::string key,
                                                             LevelCompletion defaultValue);

private:
    static void SetLevelCompletion(const std::string& key, const LevelCompletion& value);
    // Returns the stored integer as the code, also one outside the enumeration.
    static LevelCompletion GetLevelCompletion(const std::string& key,
                                              const LevelCompletion& defaultValue);
};
