// The one store of everything the game keeps between runs: the music and sound-effects volumes,
// one LevelCompletion per level and one CollectionItemState per collection picture, each a
// PrefsEntity bound to a bare key of the key-value store. It is created on the first call of
// Instance and lives for the whole run; it owns every entity, so references to them stay valid
// until the run ends. It does not know the levels or the pictures by itself: the navigator hands
// it the level names when it is created (InitLevels) and the collection screen the picture names
// (InitCollection), each once, before any screen reads them; the level states it hands out are
// always ones the map can show. Entities reach the store through
// KeyValueStore::Current at the moment they read or write, so whoever owns the store installs it
// before the first value is used. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "persistence/CollectionItemState.h"
#include "persistence/LevelCompletion.h"
#include "persistence/PrefsEntity.h"

class PrefsController {
public:
    // Index i is level i of the navigator, in order of play. Filled once and never shrinks.
    using Levels = std::deque<PrefsEntity<LevelCompletion>>;
    // Picture name to the picture's state. Filled once and never shrinks.
    using CollectionStates = std::map<std::string, PrefsEntity<CollectionItemState>, std::less<>>;

    PrefsController(const PrefsController&) = delete;
    PrefsController& operator=(const PrefsController&) = delete;

    // --- The single instance
    static PrefsController& Instance();
    // Drops the instance, so that the next Instance builds a fresh one over whatever store is
    // current then. Only for a test, or a second run inside one process: every reference to the
    // old instance's entities, and every handler subscribed to them, must be gone by then.
    static void ReleaseInstance();

    // --- Stored values
    PrefsEntity<float>& MusicVolume() { return m_musicVolume; }
    PrefsEntity<float>& SoundVolume() { return m_soundVolume; }
    Levels& levels() { return m_levels; }
    CollectionStates& Collection() { return m_collection; }

    // Appends one level state per name: the first name defaults to CURRENT, every other one to
    // CLOSED. Then reads every level's stored state and makes the levels playable, in memory
    // only: a state outside the three codes is logged once, naming the level and the value, and
    // read as the nearest of them (1 as CURRENT), and the first level not COMPLETED is at least
    // CURRENT. Nothing is written: the store keeps what it holds until that level is saved.
    void InitLevels(std::span<const std::string> levelNames);
    // The state of the three that a stored code stands for: below CLOSED is CLOSED, above
    // COMPLETED is COMPLETED.
    static LevelCompletion NearestLevelState(std::int32_t code);
    // Adds one picture state per name, defaulting to CLOSED. A name already held keeps its first
    // entity: a key's stored value must have one owner, and handlers subscribed to that entity
    // must keep hearing its changes.
    void InitCollection(std::span<const std::string> elementNames);

    // --- Store
    // Starts the flush of what the entities' Save calls handed to the store and returns at once
    // (the store's writer thread does the disk work); saves no entity itself. Returns false when
    // the store cannot be written (the store has logged why).
    bool Save();
    // Deletes every key of the store. Entities keep their values and flags in memory, so a later
    // Save of a dirty entity sets its key again. Flush with Save to make it last.
    void Reset();

private:
    PrefsController();

    void NormaliseLevels();

    // --- Factories of entities over the running game's store
    static PrefsEntity<float> FloatPrefs(std::string key, float defaultValue);
    static PrefsEntity<std::int32_t> IntPrefs(std::string key, std::int32_t defaultValue);
    // The default is no text.
    static PrefsEntity<std::optional<std::string>> StringPrefs(std::string key);
    static PrefsEntity<bool> BoolPrefs(std::string key, bool defaultValue);
    // A boolean is the integer 1 or 0; any other stored integer reads as false.
    static bool GetBool(const std::string& key, const bool& defaultValue);
    static void SetBool(const std::string& key, const bool& value);
    // The engine's relative float equality, in the comparer's shape.
    static bool Approximately(const float& a, const float& b);

    // Tests build the integer, text and boolean entities, which no stored value uses yet.
    friend class PrefsControllerTestAccess;

    PrefsEntity<float> m_musicVolume;
    PrefsEntity<float> m_soundVolume;
    Levels m_levels;
    CollectionStates m_collection;
};
