/*
 * Makes its own store the current one, builds the progress on top of it, and undoes both in the
 * destructor. Reached and UnlockAll go through that shared progress instance, so they depend on
 * the constructor's order.
 */
#include "app/LevelAccess.h"

#include "persistence/PrefsController.h"

LevelAccess::LevelAccess(const std::filesystem::path& dataDirectory,
                         const std::vector<std::string>& levelNames)
    : m_store(dataDirectory) {
    engine::KeyValueStore::SetCurrent(&m_store);
    // Drops any earlier instance, so that the levels are set up while m_store is current.
    PrefsController::ReleaseInstance();
    PrefsController::Instance().InitLevels(levelNames);
}

LevelAccess::~LevelAccess() {
    PrefsController::ReleaseInstance();
    // The member store is destroyed after this body, so the global pointer is cleared first.
    engine::KeyValueStore::SetCurrent(nullptr);
}

bool LevelAccess::Reached(int index) const {
    PrefsController::Levels& levels = PrefsController::Instance().levels();
    return index >= 0 && index < static_cast<int>(levels.size()) &&
           levels[static_cast<std::size_t>(index)].value() != LevelCompletion::CLOSED;
}

bool LevelAccess::UnlockAll() {
    PrefsController& prefs = PrefsController::Instance();
    for (auto& level : prefs.levels()) {
        if (level.value() == LevelCompletion::CLOSED) {
            level.setValue(LevelCompletion::CURRENT);
            level.Save();
        }
    }
    return prefs.Save();
}
