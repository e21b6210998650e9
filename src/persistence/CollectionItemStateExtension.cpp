/*
 * Turns a picture's state into an integer for the key-value store and back, through two converters
 * that the factory hands to PrefsEntity, which calls the reader on first use and the writer when a
 * changed value is saved.
 */
#include "persistence/CollectionItemStateExtension.h"

#include <cstdint>
#include <utility>

#include "engine/store/KeyValueStore.h"

PrefsEntity<CollectionItemState> CollectionItemStateExtension::CollectionItemStatePrefs(
    std::string key, CollectionItemState defaultValue) {
    return PrefsEntity<CollectionItemState>(
        std::move(key),
        [](const CollectionItemState& a, const CollectionItemState& b) { return a == b; },
        &SetCollectionItemState, &GetCollectionItemState,
        [](const std::string& name) { engine::KeyValueStore::Current().DeleteKey(name); },
        defaultValue);
}

void CollectionItemStateExtension::SetCollectionItemState(const std::string& key,
                                                          const CollectionItemState& value) {
    engine::KeyValueStore::Current().SetInt(key, static_cast<std::int32_t>(value));
}

CollectionItemState CollectionItemStateExtension::GetCollectionItemState(
    const std::string& key, const CollectionItemState& defaultValue) {
    // The default goes in as its code, so an absent key under a CLOSED default gives 0 and casts
    // back to CLOSED.
    return static_cast<CollectionItemState>(
        engine::KeyValueStore::Current().GetInt(key, static_cast<std::int32_t>(defaultValue)));
}
