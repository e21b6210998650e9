/*
 * Runs PrefsEntity<int> against a fake store that counts reads and records each set and remove,
 * which shows when an entity touches its store at all. The entity loads its value once, on first
 * use, and from then on works from memory. A write that changes the value notifies the handlers
 * and marks a pending change; Save passes that change on and Remove deletes just the key. The
 * tests take these steps in turn: loading, notifying, saving and removing.
 */
#include "persistence/PrefsEntity.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A store that records what an entity asks of it.
struct FakeStore {
    std::map<std::string, int> values;
    int reads = 0;
    std::vector<std::pair<std::string, int>> sets;
    std::vector<std::string> removes;

    // The callbacks capture this store by address, so it must outlive the entity and must not be
    // moved meanwhile. The tests declare the store first, which destroys it last.
    PrefsEntity<int> Entity(std::string key, int defaultValue) {
        return PrefsEntity<int>(
            std::move(key), [](const int& a, const int& b) { return a == b; },
            [this](const std::string& k, const int& v) {
                sets.emplace_back(k, v);
                values[k] = v;
            },
            [this](const std::string& k, const int& fallback) {
                // A lookup that finds nothing counts as a read too, so loading a default also
                // shows up in the counter.
                ++reads;
                const auto found = values.find(k);
                return found == values.end() ? fallback : found->second;
            },
            [this](const std::string& k) {
                removes.push_back(k);
                values.erase(k);
            },
            defaultValue);
    }
};

using Sets = std::vector<std::pair<std::string, int>>;

// --- Loading

TEST(PrefsEntityTest, TheStoreIsReadOnceAtTheFirstReadOrWriteAndNeverAtConstruction) {
    struct LoadCase {
        const char* name;
        std::optional<int> stored;
        std::function<void(PrefsEntity<int>&)> first;
        int expected;
    };
    const std::vector<LoadCase> cases = {
        {"an absent key read first", std::nullopt, [](PrefsEntity<int>& e) { (void)e.value(); }, 5},
        {"a stored key read first", 3, [](PrefsEntity<int>& e) { (void)e.value(); }, 3},
        {"a stored key written first", 3, [](PrefsEntity<int>& e) { e.setValue(9); }, 9},
        {"a stored key saved first", 3, [](PrefsEntity<int>& e) { e.Save(); }, 3},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStore store;
        if (c.stored) {
            store.values["level"] = *c.stored;
        }
        auto entity = store.Entity("level", 5);
        EXPECT_EQ(store.reads, 0);
        c.first(entity);
        // The bound is loose because the first action need not read by itself. Once the value has
        // been read and written below, the count must be exactly 1.
        EXPECT_LE(store.reads, 1);
        EXPECT_EQ(entity.value(), c.expected);
        // One more than the current value is sure to be a change, and it must not cause a second
        // read.
        entity.setValue(c.expected + 1);
        EXPECT_EQ(entity.value(), c.expected + 1);
        EXPECT_EQ(store.reads, 1);
    }
}

TEST(PrefsEntityTest, TheFirstWriteComparesWithTheStoredValueNotTheDefault) {
    FakeStore store;
    store.values["level"] = 3;
    // The stored 3 and the default 2 differ on purpose. Compared with the default, writing 3 would
    // fire an event from 2 to 3; compared with the stored value, it is no change. Writing 2 is
    // then a real change, and is stored although it equals the default.
    auto entity = store.Entity("level", 2);
    std::vector<std::pair<int, int>> changes;
    entity.onChange().Subscribe([&](int from, int to) { changes.emplace_back(from, to); });

    entity.setValue(3);
    entity.Save();
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(store.sets.empty());

    entity.setValue(2);
    entity.Save();
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_EQ(store.sets, (Sets{{"level", 2}}));
}

// --- Change event

TEST(PrefsEntityTest, HandlersHearOldAndNewInSubscriptionOrderWhileTheOldValueStillReads) {
    FakeStore store;
    auto entity = store.Entity("volume", 1);
    std::vector<std::string> heard;
    const auto listen = [&](const std::string& name) {
        // The name is copied into the handler because the parameter it came from ends when listen
        // returns. The handler reads the entity during the event and still gets 1, so the new
        // value is taken over only after the handlers have run.
        return entity.onChange().Subscribe([&, name](int from, int to) {
            heard.push_back(name + ": " + std::to_string(from) + " -> " + std::to_string(to) +
                            ", reads " + std::to_string(entity.value()));
        });
    };
    listen("first");
    const auto dropped = listen("dropped");
    listen("last");
    entity.onChange().Unsubscribe(dropped);

    entity.setValue(4);

    EXPECT_EQ(heard, (std::vector<std::string>{"first: 1 -> 4, reads 1", "last: 1 -> 4, reads 1"}));
    EXPECT_EQ(entity.value(), 4);
}

TEST(PrefsEntityTest, TwoWritesWithoutASaveFireTwoEventsAndOneSaveSetsOnlyTheLast) {
    FakeStore store;
    auto entity = store.Entity("level", 0);
    std::vector<std::pair<int, int>> changes;
    entity.onChange().Subscribe([&](int from, int to) { changes.emplace_back(from, to); });

    entity.setValue(2);
    entity.setValue(3);
    entity.Save();

    // The second event starts from 2, the unsaved value in memory, not from what the store holds.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}}));
    EXPECT_EQ(store.sets, (Sets{{"level", 3}}));
}

// --- Saving and removing

TEST(PrefsEntityTest, SaveSetsTheKeyOnlyForAPendingChange) {
    struct SaveCase {
        const char* name;
        std::function<void(PrefsEntity<int>&)> actions;
        Sets expected;
    };
    // A pending change is remembered as such, not worked out by comparing with the store: going
    // from 2 to 3 and back still sets 2. A successful Save clears the mark, so a second one sets
    // nothing.
    const std::vector<SaveCase> cases = {
        {"a default never changed", [](PrefsEntity<int>& e) { e.Save(); }, {}},
        {"a default read and saved",
         [](PrefsEntity<int>& e) {
             (void)e.value();
             e.Save();
         },
         {}},
        {"the value it already holds",
         [](PrefsEntity<int>& e) {
             e.setValue(2);
             e.Save();
         },
         {}},
        {"a change saved twice",
         [](PrefsEntity<int>& e) {
             e.setValue(3);
             e.Save();
             e.Save();
         },
         {{"level", 3}}},
        {"a change and back before saving",
         [](PrefsEntity<int>& e) {
             e.setValue(3);
             e.setValue(2);
             e.Save();
         },
         {{"level", 2}}},
        {"two changes each saved",
         [](PrefsEntity<int>& e) {
             e.setValue(3);
             e.Save();
             e.setValue(0);
             e.Save();
         },
         {{"level", 3}, {"level", 0}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStore store;
        auto entity = store.Entity("level", 2);
        c.actions(entity);
        EXPECT_EQ(store.sets, c.expected);
    }
}

TEST(PrefsEntityTest, RemoveDeletesTheKeyButTheValueStillReadsAndComesBackOnlyWithAChange) {
    FakeStore store;
    store.values["level"] = 3;
    auto entity = store.Entity("level", 2);
    EXPECT_EQ(entity.value(), 3);

    // Remove leaves the loaded 3 in memory. Writing 3 again is therefore no change, and the save
    // after it does not bring the key back; only the different value 0 does. The single read at
    // the end shows that removing does not trigger a reload.
    entity.Remove();
    EXPECT_EQ(store.removes, std::vector<std::string>{"level"});
    EXPECT_FALSE(store.values.contains("level"));
    EXPECT_EQ(entity.value(), 3);
    entity.setValue(3);
    entity.Save();
    EXPECT_FALSE(store.values.contains("level"));

    entity.setValue(0);
    entity.Save();
    EXPECT_EQ(store.values.at("level"), 0);
    EXPECT_EQ(store.reads, 1);
}

TEST(PrefsEntityTest, RemovingADirtyEntityLeavesItsChangeForTheNextSave) {
    FakeStore store;
    auto entity = store.Entity("level", 0);
    entity.setValue(3);
    // Removing does not clear the pending mark, so the save that follows writes the 3 after all.
    entity.Remove();
    entity.Save();
    EXPECT_EQ(store.sets, (Sets{{"level", 3}}));
    EXPECT_EQ(store.values.at("level"), 3);
}

}  // namespace
