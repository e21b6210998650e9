// Builds the persisted state of one collection picture, stored as its integer code under the
// picture's name in the running game's key-value store (KeyValueStore::Current, reached at each
// read and write).
#pragma once

#include <string>

#include "persistence/CollectionItemState.h"
#include "persistence/PrefsEntity.h"

class CollectionItemStateExtension {
public:
    CollectionItemStateExtension() = delete;

    static PrefsEntity<CollectionItemState> CollectionItemStatePrefs(
        std::string key, CollectionItemState defaultValue);

private:
    static void SetCollectionItemState(const std::string& key, const CollectionItemState& value);
    // Returns the stored integer as the code, also one outside the enumeration.
    static CollectionItemState GetCollectionItemState(const std::string& key,
                                                      const CollectionItemState& defaultValue);
};
