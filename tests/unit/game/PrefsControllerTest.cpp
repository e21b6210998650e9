/*
 * Checks how game progress and settings travel between PrefsEntity values, the PrefsController
 * that hands them out and the KeyValueStore beneath. A change stays in its entity until that
 * entity's Save puts it in the store, and the controller's Save then brings the store to disk. The
 * fixture makes its own store the current one, which the entities find through KeyValueStore
 * rather than through a parameter. The first tests check single factories for equality and
 * encoding; the later ones drive the controller through first runs, restarts, resets and odd
 * stored codes.
 */
#include "persistence/PrefsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "persistence/CollectionItemStateExtension.h"
#include "persistence/LevelCompletionExtension.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

// Reaches the factories that no stored value of the game uses yet.
class PrefsControllerTestAccess {
public:
    static PrefsEntity<float> FloatPrefs(std::string key, float defaultValue) {
        return PrefsController::FloatPrefs(std::move(key), defaultValue);
    }
    static PrefsEntity<std::int32_t> IntPrefs(std::string key, std::int32_t defaultValue) {
        return PrefsController::IntPrefs(std::move(key), defaultValue);
    }
    static PrefsEntity<std::optional<std::string>> StringPrefs(std::string key) {
        return PrefsController::StringPrefs(std::move(key));
    }
    static PrefsEntity<bool> BoolPrefs(std::string key, bool defaultValue) {
        return PrefsController::BoolPrefs(std::move(key), defaultValue);
    }
};

namespace {

using engine::KeyValueStore;
using Factories = PrefsControllerTestAccess;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk, so two readings can be compared for an
    // unchanged file.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return std::move(buffer).str();
}

// Each test runs over a fresh store in its own directory and a fresh PrefsController.
class PrefsControllerTest : public ::testing::Test {
protected:
    PrefsControllerTest() {
        // The members are initialised before this body runs, so the store already exists when it
        // becomes current. Releasing first drops a controller that earlier code may have left
        // behind, with its loaded values.
        PrefsController::ReleaseInstance();
        KeyValueStore::SetCurrent(store.get());
    }
    ~PrefsControllerTest() override {
        // This body runs before the members are destroyed, so the controller goes and the current
        // pointer is cleared while the store is still alive.
        PrefsController::ReleaseInstance();
        KeyValueStore::SetCurrent(nullptr);
    }

    // Ends the run: drops the controller and the store (which finishes its writes), and reopens
    // the store from its file, as a new start.
    void Restart() {
        PrefsController::ReleaseInstance();
        // The old store must be gone before the new one is built. With the assignment alone,
        // make_unique would open the file first and destroy the old store afterwards, so the new
        // store could read the file before the last writes reached it.
        store.reset();
        store = std::make_unique<KeyValueStore>(dir.path());
        KeyValueStore::SetCurrent(store.get());
    }

    // What the disk holds once the flushes started are written.
    std::string FileText() const {
        // Without this wait the file could still hold the text from before the latest flush.
        store->FinishFlushes();
        return ReadFile(store->file());
    }
    nlohmann::json WrittenFile() const { return nlohmann::json::parse(FileText()); }

    // The order of these two members matters: the store is built from the directory's path, and
    // being declared later it is destroyed first, while its directory still exists.
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store = std::make_unique<KeyValueStore>(dir.path());
};

const std::vector<std::string> LevelNames = {"Level1", "Level2", "Level3"};
const std::vector<std::string> PictureNames = {"cat_face", "dog_face"};

// --- Encodings of the factories

TEST_F(PrefsControllerTest, FloatValuesTakeOnlyChangesBeyondTheApproximateEquality) {
    struct FloatCase {
        const char* name;
        float from;
        float to;
        bool isChange;
    };
    const float tiny = std::numeric_limits<float>::denorm_min();
    // The tolerance grows with the values. From 1, a step of about 0.00000095 is no change but
    // 0.000002 is one, while from 0 even 0.0000001 is a change. Next to zero a tiny fixed bound
    // takes over: one smallest float is within it, and eight reach it and count as a change. NaN
    // never compares equal, so writing it is a change each time.
    const std::vector<FloatCase> cases = {
        {"half to a hair above half", 0.5f, 0.5000001f, false},
        {"zero to a ten-millionth", 0.0f, 0.0000001f, true},
        {"the same value", 0.75f, 0.75f, false},
        {"one to a millionth more, within the relative tolerance", 1.0f, 1.000001f, false},
        {"one to two millionths more", 1.0f, 1.000002f, true},
        {"negative zero to zero", -0.0f, 0.0f, false},
        {"the smallest float to zero", tiny, 0.0f, false},
        {"eight smallest floats to zero, the strict bound", 8 * tiny, 0.0f, true},
        {"NaN to NaN", std::nanf(""), std::nanf(""), true},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        // Storing the start value makes the entity load it instead of its default of 1, so the
        // comparison runs from c.from.
        store->SetFloat("volume", c.from);
        auto entity = Factories::FloatPrefs("volume", 1.0f);
        int events = 0;
        entity.onChange().Subscribe([&](float, float) { ++events; });

        entity.setValue(c.to);
        EXPECT_EQ(events, c.isChange ? 1 : 0);
        // A clean entity sets nothing, so the key stays deleted.
        store->DeleteKey("volume");
        entity.Save();
        EXPECT_EQ(store->HasKey("volume"), c.isChange);
    }
}

TEST_F(PrefsControllerTest, TextValuesCompareOrdinallyAndNoTextEqualsOnlyNoText) {
    using Text = std::optional<std::string>;
    struct TextCase {
        const char* name;
        std::optional<Text> stored;  // nullopt: the key is absent
        Text to;
        bool isChange;
    };
    // Text() fills the outer optional with an empty inner one, so the key is stored with no text,
    // while std::nullopt leaves the key out. The last pair would look the same on screen but
    // differs in its bytes, two against three, so it counts as a change.
    const std::vector<TextCase> cases = {
        {"no text, absent, to no text", std::nullopt, std::nullopt, false},
        {"no text, stored, to no text", Text(), std::nullopt, false},
        {"no text to an empty text", std::nullopt, "", true},
        {"an empty text to no text", Text(""), std::nullopt, true},
        {"a text to the same text", Text("cat"), "cat", false},
        {"a text to another case", Text("cat"), "Cat", true},
        {"a composed to a decomposed accent", Text("\xc3\xa9"), "e\xcc\x81", true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        if (c.stored) {
            store->SetString("nickname", *c.stored);
        }
        auto entity = Factories::StringPrefs("nickname");
        int events = 0;
        entity.onChange().Subscribe([&](const Text&, const Text&) { ++events; });

        entity.setValue(c.to);
        EXPECT_EQ(events, c.isChange ? 1 : 0);
        entity.Save();
        if (c.isChange) {
            // No case writes the fallback "absent", so a missing key fails here. This also shows
            // that changing a text to no text keeps the key and stores the lack of text in it,
            // rather than deleting the key.
            EXPECT_EQ(store->GetString("nickname", "absent"), c.to);
        } else {
            // Saving without a change leaves the key as it was: present if it had been stored,
            // absent if not.
            EXPECT_EQ(store->HasKey("nickname"), c.stored.has_value());
        }
    }
}

TEST_F(PrefsControllerTest, IntegerCodedValuesAreStoredAsTheirIntegerUnderTheBareKey) {
    struct WriteCase {
        const char* name;
        std::function<void()> writeAndSave;
        std::int32_t stored;
    };
    // Each default differs from the value written, because writing the default over an absent key
    // is no change and Save would set nothing. That is why false is written over a default of
    // true, and CLOSED over a default of CURRENT.
    const std::vector<WriteCase> cases = {
        {"an integer",
         [] {
             auto e = Factories::IntPrefs("key", 0);
             e.setValue(-7);
             e.Save();
         },
         -7},
        {"a boolean true",
         [] {
             auto e = Factories::BoolPrefs("key", false);
             e.setValue(true);
             e.Save();
         },
         1},
        {"a boolean false",
         [] {
             auto e = Factories::BoolPrefs("key", true);
             e.setValue(false);
             e.Save();
         },
         0},
        {"a current level",
         [] {
             auto e =
                 LevelCompletionExtension::LevelCompletionPrefs("key", LevelCompletion::CLOSED);
             e.setValue(LevelCompletion::CURRENT);
             e.Save();
         },
         2},
        {"a completed level",
         [] {
             auto e =
                 LevelCompletionExtension::LevelCompletionPrefs("key", LevelCompletion::CLOSED);
             e.setValue(LevelCompletion::COMPLETED);
             e.Save();
         },
         3},
        {"a closed level",
         [] {
             auto e =
                 LevelCompletionExtension::LevelCompletionPrefs("key", LevelCompletion::CURRENT);
             e.setValue(LevelCompletion::CLOSED);
             e.Save();
         },
         0},
        {"an opened picture",
         [] {
             auto e = CollectionItemStateExtension::CollectionItemStatePrefs(
                 "key", CollectionItemState::CLOSED);
             e.setValue(CollectionItemState::OPENED);
             e.Save();
         },
         1},
        {"a showed picture",
         [] {
             auto e = CollectionItemStateExtension::CollectionItemStatePrefs(
                 "key", CollectionItemState::CLOSED);
             e.setValue(CollectionItemState::SHOWED);
             e.Save();
         },
         2},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file as well as the keys means that the text read below can only come from
        // this case's flush, not from the case before.
        fs::remove(store->file());
        store->DeleteAll();
        c.writeAndSave();
        ASSERT_TRUE(store->Flush());
        // The whole file is compared, so a prefix on the key, an extra key or a value in another
        // section would fail. Sections without values are still written, as empty objects.
        EXPECT_EQ(WrittenFile(), (nlohmann::json{{"int", {{"key", c.stored}}},
                                                 {"float", nlohmann::json::object()},
                                                 {"text", nlohmann::json::object()}}));
    }
}

TEST_F(PrefsControllerTest, StoredIntegersReadBackAsTheirTypeWithoutAnyCheck) {
    struct ReadCase {
        const char* name;
        std::optional<std::int32_t> stored;
        std::function<std::int32_t()> read;  // the value read, as an integer
        std::int32_t expected;
    };
    // Each helper returns a reader that builds its entity only when called, after the loop has
    // prepared the store. The default is captured by value because the helper's parameter is gone
    // by then.
    const auto boolean = [](bool defaultValue) {
        return [defaultValue] { return Factories::BoolPrefs("key", defaultValue).value() ? 1 : 0; };
    };
    const auto level = [](LevelCompletion defaultValue) {
        return [defaultValue] {
            return static_cast<std::int32_t>(
                LevelCompletionExtension::LevelCompletionPrefs("key", defaultValue).value());
        };
    };
    const auto picture = [](CollectionItemState defaultValue) {
        return [defaultValue] {
            return static_cast<std::int32_t>(
                CollectionItemStateExtension::CollectionItemStatePrefs("key", defaultValue)
                    .value());
        };
    };
    // For booleans, 1 alone reads as true: 2 and -1 read as false even where the default is true,
    // since the default counts only for an absent key. The enums keep whatever code is stored, so
    // 7 comes back as 7. Bringing level codes into range happens for the levels that InitLevels
    // creates, not in this factory.
    const std::vector<ReadCase> cases = {
        {"a boolean stored as 1", 1, boolean(false), 1},
        {"a boolean stored as 0", 0, boolean(true), 0},
        {"a boolean stored as 2", 2, boolean(true), 0},
        {"a boolean stored as -1", -1, boolean(true), 0},
        {"an absent boolean defaulting to true", std::nullopt, boolean(true), 1},
        {"an absent boolean defaulting to false", std::nullopt, boolean(false), 0},
        {"a completed level", 3, level(LevelCompletion::CLOSED), 3},
        {"a level with an unknown code", 7, level(LevelCompletion::CLOSED), 7},
        {"a level with the unused code 1", 1, level(LevelCompletion::CURRENT), 1},
        {"an absent level", std::nullopt, level(LevelCompletion::CURRENT), 2},
        {"a showed picture", 2, picture(CollectionItemState::CLOSED), 2},
        {"a picture with an unknown code", -5, picture(CollectionItemState::CLOSED), -5},
        {"an absent picture", std::nullopt, picture(CollectionItemState::OPENED), 1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteAll();
        if (c.stored) {
            store->SetInt("key", *c.stored);
        }
        EXPECT_EQ(c.read(), c.expected);
    }
}

// --- The progress store

TEST_F(PrefsControllerTest, OnAFirstRunEveryValueReadsItsDefaultAndTheStoreStaysEmpty) {
    auto& prefs = PrefsController::Instance();
    prefs.InitLevels(LevelNames);
    prefs.InitCollection(PictureNames);

    EXPECT_EQ(prefs.MusicVolume().value(), 1.0f);
    EXPECT_EQ(prefs.SoundVolume().value(), 1.0f);
    ASSERT_EQ(prefs.levels().size(), 3u);
    EXPECT_EQ(prefs.levels()[0].value(), LevelCompletion::CURRENT);
    EXPECT_EQ(prefs.levels()[1].value(), LevelCompletion::CLOSED);
    EXPECT_EQ(prefs.levels()[2].value(), LevelCompletion::CLOSED);
    ASSERT_EQ(prefs.Collection().size(), 2u);
    for (auto& [name, state] : prefs.Collection()) {
        EXPECT_EQ(state.value(), CollectionItemState::CLOSED) << name;
    }
    // No level was changed, so these saves set nothing. Level1 reads CURRENT purely as its
    // default, and the loop over the keys below confirms that no default leaked into the store.
    for (auto& level : prefs.levels()) {
        level.Save();
    }
    EXPECT_TRUE(prefs.Save());

    for (const char* key :
         {"music_volume", "sounds_volume", "Level1", "Level2", "Level3", "cat_face", "dog_face"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
}

TEST_F(PrefsControllerTest, InitLevelsMakesTheFirstLevelCurrentAndTheOthersClosed) {
    struct LevelsCase {
        std::vector<std::string> names;
        std::vector<LevelCompletion> expected;
    };
    const std::vector<LevelsCase> cases = {
        {{}, {}},
        {{"Only"}, {LevelCompletion::CURRENT}},
        {LevelNames, {LevelCompletion::CURRENT, LevelCompletion::CLOSED, LevelCompletion::CLOSED}},
    };
    for (const LevelsCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.names.size()) + " names");
        // A released controller comes back with an empty level list, so each case sees just the
        // levels of its own names.
        PrefsController::ReleaseInstance();
        auto& prefs = PrefsController::Instance();
        prefs.InitLevels(c.names);
        ASSERT_EQ(prefs.levels().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(prefs.levels()[i].prefsName(), c.names[i]);
            EXPECT_EQ(prefs.levels()[i].value(), c.expected[i]) << c.names[i];
        }
    }
}

TEST_F(PrefsControllerTest, StoredLevelStatesAreReadAsOnesThatLeaveTheGamePlayable) {
    using enum LevelCompletion;
    // The marker is not a code that any case stores. It serves again as the GetInt fallback below,
    // where a key that is still missing reads as Absent and so equals its entry in the table.
    constexpr std::int32_t Absent = -99;
    struct StatesCase {
        const char* name;
        std::vector<std::int32_t> stored;  // Absent: no key
        std::vector<LevelCompletion> read;
        // The levels whose stored code is logged as out of range.
        std::vector<std::string> logged;
    };
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // Codes above 3 read as COMPLETED, and the first level that is not completed reads as CURRENT,
    // whatever its own code. In {highest, lowest, 7} the outer two are completed; the middle one
    // counts as locked, and being the first not completed it becomes CURRENT. A code of 0 that
    // reads as CURRENT is a valid code and is not logged, while 1 is logged although it lies
    // between valid ones.
    const std::vector<StatesCase> cases = {
        {"a first run", {Absent, Absent, Absent}, {CURRENT, CLOSED, CLOSED}, {}},
        {"the first level stored as locked", {0, Absent, Absent}, {CURRENT, CLOSED, CLOSED}, {}},
        {"every level stored as locked", {0, 0, 0}, {CURRENT, CLOSED, CLOSED}, {}},
        {"a completed level before a locked one", {3, 0, 0}, {COMPLETED, CURRENT, CLOSED}, {}},
        {"a completed level after a locked one", {0, 3, 0}, {CURRENT, COMPLETED, CLOSED}, {}},
        {"a normal game", {3, 2, Absent}, {COMPLETED, CURRENT, CLOSED}, {}},
        {"every level completed", {3, 3, 3}, {COMPLETED, COMPLETED, COMPLETED}, {}},
        {"the unused code 1", {3, 1, 0}, {COMPLETED, CURRENT, CLOSED}, {"Level2"}},
        {"a code above COMPLETED", {4, Absent, Absent}, {COMPLETED, CURRENT, CLOSED}, {"Level1"}},
        {"a code below CLOSED", {-1, Absent, Absent}, {CURRENT, CLOSED, CLOSED}, {"Level1"}},
        {"the extreme codes",
         {highest, lowest, 7},
         {COMPLETED, CURRENT, COMPLETED},
         {"Level1", "Level2", "Level3"}},
    };
    for (const StatesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller must go before the codes change, since its entities keep the values they
        // loaded in the previous case.
        PrefsController::ReleaseInstance();
        store->DeleteAll();
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            if (c.stored[i] != Absent) {
                store->SetInt(LevelNames[i], c.stored[i]);
            }
        }
        ASSERT_TRUE(store->Flush());
        // This text is the reference for the last check of the case. It needs the flush before it,
        // or the codes just set would not be in the file.
        const std::string file = FileText();
        // Capturing starts after the store is prepared, so the line count below covers just the
        // controller's work on the levels.
        test::LogCapture log;

        auto& prefs = PrefsController::Instance();
        prefs.InitLevels(LevelNames);
        // The values are read before the log is counted, so the count holds whether a bad code is
        // reported by InitLevels or at the first read.
        for (std::size_t i = 0; i < c.read.size(); ++i) {
            EXPECT_EQ(prefs.levels()[i].value(), c.read[i]) << LevelNames[i];
        }
        ASSERT_EQ(log.lines.size(), c.logged.size());
        for (std::size_t i = 0; i < c.logged.size(); ++i) {
            const std::string& line = log.lines[i].message;
            // The position of the logged name gives the code stored for it. For the unused code,
            // the line must contain both state = 1 and "Level2" in quotes.
            const auto level =
                std::find(LevelNames.begin(), LevelNames.end(), c.logged[i]) - LevelNames.begin();
            EXPECT_EQ(log.lines[i].level, engine::LogLevel::ERROR);
            EXPECT_NE(line.find("state = " + std::to_string(c.stored[level])), std::string::npos)
                << line;
            EXPECT_NE(line.find("\"" + c.logged[i] + "\""), std::string::npos) << line;
        }

        // Read as often as the map likes: logged once, and only in memory.
        for (int reading = 0; reading < 3; ++reading) {
            for (auto& level : prefs.levels()) {
                (void)level.value();
            }
        }
        EXPECT_EQ(log.lines.size(), c.logged.size());
        // The corrected states are not written back: the store still returns the raw codes, and
        // saving leaves the file text exactly as it was.
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_EQ(store->GetInt(LevelNames[i], Absent), c.stored[i]) << LevelNames[i];
        }
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(FileText(), file);
    }
}

TEST_F(PrefsControllerTest, CompletingTheFirstLevelStoresExactlyItAndTheNextAndSurvivesARestart) {
    {
        // The inner block ends the life of this reference before Restart releases the controller
        // it refers to.
        auto& prefs = PrefsController::Instance();
        prefs.InitLevels(LevelNames);
        prefs.InitCollection(PictureNames);
        (void)prefs.MusicVolume().value();
        // Reading loads the defaults of the pictures, as the line above does for the music volume.
        // None of them may appear in the file, because reading is not a change.
        for (auto& [name, state] : prefs.Collection()) {
            (void)state.value();
        }

        prefs.levels()[0].setValue(LevelCompletion::COMPLETED);
        prefs.levels()[0].Save();
        // Only a locked level is opened, so a level already completed would keep its state. Here
        // Level2 reads CLOSED, becomes CURRENT and is stored as 2.
        if (prefs.levels()[1].value() == LevelCompletion::CLOSED) {
            prefs.levels()[1].setValue(LevelCompletion::CURRENT);
        }
        prefs.levels()[1].Save();
        ASSERT_TRUE(prefs.Save());
    }
    // Level3 is missing from the file because it was never changed; after the restart it reads
    // CLOSED again from its default.
    EXPECT_EQ(WrittenFile(), (nlohmann::json{{"int", {{"Level1", 3}, {"Level2", 2}}},
                                             {"float", nlohmann::json::object()},
                                             {"text", nlohmann::json::object()}}));

    Restart();
    auto& prefs = PrefsController::Instance();
    prefs.InitLevels(LevelNames);
    EXPECT_EQ(prefs.levels()[0].value(), LevelCompletion::COMPLETED);
    EXPECT_EQ(prefs.levels()[1].value(), LevelCompletion::CURRENT);
    EXPECT_EQ(prefs.levels()[2].value(), LevelCompletion::CLOSED);
}

TEST_F(PrefsControllerTest, VolumesAreStoredUnderTheirOwnKeys) {
    struct VolumeCase {
        const char* key;
        // The case holds a way to find the entity, not the entity itself, because entities belong
        // to a controller and this test goes through several of them.
        std::function<PrefsEntity<float>&(PrefsController&)> volume;
    };
    const std::vector<VolumeCase> cases = {
        {"music_volume", [](PrefsController& p) -> PrefsEntity<float>& { return p.MusicVolume(); }},
        {"sounds_volume",
         [](PrefsController& p) -> PrefsEntity<float>& { return p.SoundVolume(); }},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.key);
        PrefsController::ReleaseInstance();
        store->DeleteAll();
        // This reference ends with its controller at Restart, so the check after it asks the new
        // controller for the volume.
        auto& volume = c.volume(PrefsController::Instance());
        volume.setValue(0.25f);
        volume.Save();
        ASSERT_TRUE(PrefsController::Instance().Save());
        // A float holds 0.25 exactly, so the number parsed from the file equals the literal
        // without any tolerance.
        EXPECT_EQ(WrittenFile()["float"], (nlohmann::json{{c.key, 0.25}}));

        Restart();
        EXPECT_EQ(c.volume(PrefsController::Instance()).value(), 0.25f);
    }
}

TEST_F(PrefsControllerTest, SavingTheStoreWithoutSavingAnEntityWritesNothingNew) {
    store->SetInt("Level1", 3);
    ASSERT_TRUE(store->Flush());
    const std::string before = FileText();

    auto& prefs = PrefsController::Instance();
    prefs.InitLevels(LevelNames);
    // Both changes stay pending in their entities because neither entity is saved. The
    // controller's Save does not collect them; it still returns true, with nothing new to write.
    prefs.levels()[1].setValue(LevelCompletion::CURRENT);
    prefs.MusicVolume().setValue(0.3f);
    EXPECT_TRUE(prefs.Save());

    EXPECT_EQ(FileText(), before);
}

TEST_F(PrefsControllerTest, ResetDeletesEveryKeyWhileLoadedValuesStillReadAndSaveAgain) {
    store->SetInt("Level1", 3);
    store->SetFloat("music_volume", 0.5f);
    // Reset clears the whole store, including keys the controller does not manage, so this text
    // must be gone from the file as well.
    store->SetString("unrelated", "kept by someone else");
    auto& prefs = PrefsController::Instance();
    prefs.InitLevels(LevelNames);
    // Reading here makes sure that the stored 3 is in memory before the reset. A first read
    // afterwards would find no key and give the default, CURRENT.
    EXPECT_EQ(prefs.levels()[0].value(), LevelCompletion::COMPLETED);
    // The new volume is left unsaved on purpose, so that the reset meets one entity with a pending
    // change and one without.
    prefs.MusicVolume().setValue(0.7f);

    prefs.Reset();
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(WrittenFile(), (nlohmann::json{{"int", nlohmann::json::object()},
                                             {"float", nlohmann::json::object()},
                                             {"text", nlohmann::json::object()}}));
    EXPECT_EQ(prefs.levels()[0].value(), LevelCompletion::COMPLETED);
    EXPECT_EQ(prefs.MusicVolume().value(), 0.7f);

    // The volume still has its pending change, so saving brings its key back. Level1 was only
    // read, so its Save sets nothing and the int section stays empty although the level still
    // reads COMPLETED.
    prefs.MusicVolume().Save();
    prefs.levels()[0].Save();
    ASSERT_TRUE(prefs.Save());
    // The literal is a float because the file holds the stored float's value; the double 0.7 is a
    // slightly different number.
    EXPECT_EQ(WrittenFile()["float"], (nlohmann::json{{"music_volume", 0.7f}}));
    EXPECT_EQ(WrittenFile()["int"], nlohmann::json::object());
}

TEST_F(PrefsControllerTest, ANameGivenTwiceToInitCollectionKeepsItsFirstEntity) {
    auto& prefs = PrefsController::Instance();
    // The repeated name is accepted and yields a single entity, which the size of 2 after the next
    // call confirms: one for cat_face and one for dog_face.
    prefs.InitCollection(std::vector<std::string>{"cat_face", "cat_face"});
    auto& first = prefs.Collection().at("cat_face");
    std::vector<CollectionItemState> heard;
    first.onChange().Subscribe(
        [&](CollectionItemState, CollectionItemState to) { heard.push_back(to); });
    first.setValue(CollectionItemState::OPENED);

    // This call names cat_face again and adds dog_face. References handed out earlier must stay
    // valid, so the existing entity keeps its address, its unsaved value and its subscribers.
    prefs.InitCollection(PictureNames);

    ASSERT_EQ(prefs.Collection().size(), 2u);
    EXPECT_EQ(&prefs.Collection().at("cat_face"), &first);
    EXPECT_EQ(first.value(), CollectionItemState::OPENED);
    first.setValue(CollectionItemState::SHOWED);
    // The handler was subscribed before the second InitCollection, and hearing SHOWED as well
    // shows that it was not lost.
    EXPECT_EQ(heard, (std::vector<CollectionItemState>{CollectionItemState::OPENED,
                                                       CollectionItemState::SHOWED}));
}

TEST_F(PrefsControllerTest, ValuesUseTheStoreThatIsCurrentWhenTheyFirstReadOrWrite) {
    auto& prefs = PrefsController::Instance();
    const test::TempDir otherDir;
    KeyValueStore other(otherDir.path());
    other.SetFloat("music_volume", 0.2f);
    // The switch comes after the controller was created but before any value was used, so a value
    // bound to its store at creation would read and write the fixture's store instead.
    KeyValueStore::SetCurrent(&other);

    EXPECT_EQ(prefs.MusicVolume().value(), 0.2f);
    prefs.SoundVolume().setValue(0.4f);
    prefs.SoundVolume().Save();
    EXPECT_EQ(other.GetFloat("sounds_volume", 1.0f), 0.4f);
    EXPECT_FALSE(store->HasKey("sounds_volume"));
    // The other store is destroyed at the end of this test, before the fixture's destructor runs,
    // so the current pointer must not be left on it.
    KeyValueStore::SetCurrent(store.get());
}

TEST_F(PrefsControllerTest, InstanceIsOneObjectUntilReleasedThenAFreshOne) {
    auto& prefs = PrefsController::Instance();
    EXPECT_EQ(&PrefsController::Instance(), &prefs);
    prefs.InitLevels(LevelNames);
    prefs.MusicVolume().setValue(0.1f);

    // From here on the old reference is dead and only the new one may be used. Comparing the two
    // addresses would prove nothing, as a new object can land where the old one was; the empty
    // lists and the default volume show that it is fresh.
    PrefsController::ReleaseInstance();
    auto& fresh = PrefsController::Instance();
    EXPECT_TRUE(fresh.levels().empty());
    EXPECT_TRUE(fresh.Collection().empty());
    // The 0.1 set above was never saved, so it went with the old controller and the volume falls
    // back to its default.
    EXPECT_EQ(fresh.MusicVolume().value(), 1.0f);
}

}  // namespace
