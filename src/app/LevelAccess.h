// Which levels the command line may open at once: only one the player has reached in the data
// folder (its state is not CLOSED; the first level always is), so that a level is never played
// out of turn nor saved as completed while the levels before it are still to do. For showing and
// testing, UnlockAll first marks every level reached (CURRENT, completed ones stay COMPLETED) and
// saves that in the folder. It works on the saved progress through the game's own store and
// progress store, before the game starts, and lets both go when it goes, so the game that runs
// next reads what it saved. Main thread only; never alive at the same time as a running Game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

class LevelAccess {
public:
    LevelAccess(const std::filesystem::path& dataDirectory,
                const std::vector<std::string>& levelNames);
    ~LevelAccess();
    LevelAccess(const LevelAccess&) = delete;
    LevelAccess& operator=(const LevelAccess&) = delete;

    // `index` is 0-based, in order of play.
    bool Reached(int index) const;
    // Marks every level reached and flushes the store; false when it could not be written (the
    // store has logged why).
    bool UnlockAll();

private:
    engine::KeyValueStore m_store;
};
