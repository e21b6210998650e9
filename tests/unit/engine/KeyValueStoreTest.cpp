#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::LogLevel;
namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream stream(path, std::ios::binary);
    stream << contents;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return std::move(buffer).str();
}

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    struct LogLine {
        LogLevel level;
        std::string message;
    };

    KeyValueStoreTest()
        : previousSink(engine::Log::SetSink([this](LogLevel level, std::string_view message) {
              log.push_back({level, std::string(message)});
          })) {}
    ~KeyValueStoreTest() override { engine::Log::SetSink(std::move(previousSink)); }

    fs::path PrefsFile() const { return dir.path() / "prefs.json"; }
    fs::path CorruptFile(int n) const {
        return dir.path() / ("prefs.json.corrupt-" + std::to_string(n));
    }

    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> lines;
        for (const LogLine& line : log) {
            if (line.level == level) {
                lines.push_back(line.message);
            }
        }
        return lines;
    }

    test::TempDir dir;
    std::vector<LogLine> log;
    engine::Log::Sink previousSink;
};

// --- Round trips

TEST_F(KeyValueStoreTest, IntegersAndTextsReadBackUnderTheirExactKeysAfterAReload) {
    struct IntCase {
        std::string key;
        std::int32_t value;
    };
    struct TextCase {
        std::string key;
        std::optional<std::string> value;
    };
    const std::vector<IntCase> ints = {
        {"zero", 0},
        {"negative", -1},
        {"smallest", std::numeric_limits<std::int32_t>::min()},
        {"largest", std::numeric_limits<std::int32_t>::max()},
        {"", 11},
        {" padded key ", 12},
        {"ключ 🐱", 13},
        {"a.b/c\\d\"e", 14},
        {"music_volume_", 15},
        {"MUSIC_VOLUME", 16},
    };
    const std::vector<TextCase> texts = {
        {"empty", ""},
        {"plain", "hello"},
        {"unicode", "Grüße 🐱 ねこ"},
        {"escapes", "quote\" backslash\\ newline\n tab\t"},
        {"embedded nul", std::string("a\0b", 3)},
        {"no text", std::nullopt},
    };
    {
        KeyValueStore store(dir.path());
        for (const IntCase& c : ints) {
            store.SetInt(c.key, c.value);
        }
        for (const TextCase& c : texts) {
            store.SetString(c.key, c.value);
        }
        ASSERT_TRUE(store.Flush());
    }
    const KeyValueStore reloaded(dir.path());
    for (const IntCase& c : ints) {
        SCOPED_TRACE("key '" + c.key + "'");
        EXPECT_EQ(reloaded.GetInt(c.key, -99), c.value);
    }
    for (const TextCase& c : texts) {
        SCOPED_TRACE("key '" + c.key + "'");
        EXPECT_TRUE(reloaded.HasKey(c.key));
        EXPECT_EQ(reloaded.GetString(c.key, "default"), c.value);
    }
    EXPECT_FALSE(reloaded.HasKey("music_volume"));
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyValueStoreTest, FloatsReadBackBitForBitBeforeAndAfterAReload) {
    struct FloatCase {
        const char* name;
        std::uint32_t bits;
    };
    const std::vector<FloatCase> cases = {
        {"zero", 0x00000000},
        {"negative zero", 0x80000000},
        {"one", 0x3f800000},
        {"minus one", 0xbf800000},
        {"one tenth", Bits(0.1f)},
        {"one third", Bits(1.0f / 3.0f)},
        {"just above one", 0x3f800001},
        {"smallest normal", Bits(std::numeric_limits<float>::min())},
        {"smallest denormal", 0x00000001},
        {"negative smallest denormal", 0x80000001},
        {"largest denormal", 0x007fffff},
        {"largest finite", Bits(std::numeric_limits<float>::max())},
        {"lowest finite", Bits(std::numeric_limits<float>::lowest())},
        {"infinity", 0x7f800000},
        {"negative infinity", 0xff800000},
        {"quiet NaN", 0x7fc00000},
        {"negative quiet NaN", 0xffc00000},
        {"NaN with a payload", 0x7fc12345},
        {"signalling NaN", 0x7f800001},
    };
    {
        KeyValueStore store(dir.path());
        for (const FloatCase& c : cases) {
            store.SetFloat(c.name, std::bit_cast<float>(c.bits));
        }
        for (const FloatCase& c : cases) {
            SCOPED_TRACE(std::string("in memory: ") + c.name);
            EXPECT_EQ(Bits(store.GetFloat(c.name, -99.0f)), c.bits);
        }
        ASSERT_TRUE(store.Flush());
    }
    const KeyValueStore reloaded(dir.path());
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string("after a reload: ") + c.name);
        EXPECT_EQ(Bits(reloaded.GetFloat(c.name, -99.0f)), c.bits);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyValueStoreTest, ReplacingAFloatKeepsTheNewBitsEvenWhenTheValuesCompareEqual) {
    struct ReplaceCase {
        const char* name;
        std::uint32_t before;
        std::uint32_t after;
    };
    const std::vector<ReplaceCase> cases = {
        {"zero by negative zero", 0x00000000, 0x80000000},
        {"negative zero by zero", 0x80000000, 0x00000000},
        {"a NaN by a NaN with another payload", 0x7fc00000, 0x7fc00001},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            KeyValueStore store(dir.path());
            store.SetFloat("volume", std::bit_cast<float>(c.before));
            ASSERT_TRUE(store.Flush());
        }
        {
            KeyValueStore store(dir.path());
            store.SetFloat("volume", std::bit_cast<float>(c.after));
            EXPECT_EQ(Bits(store.GetFloat("volume", 1.0f)), c.after);
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_EQ(Bits(KeyValueStore(dir.path()).GetFloat("volume", 1.0f)), c.after);
    }
}

TEST_F(KeyValueStoreTest, NonFiniteFloatsAreWrittenAsTextsNamingThemAndReadFromThem) {
    struct EncodingCase {
        std::uint32_t bits;
        const char* text;
    };
    const std::vector<EncodingCase> cases = {
        {0x7f800000, "inf"},
        {0xff800000, "-inf"},
        {0x7fc00000, "nan(0x7fc00000)"},
        {0xffc00001, "nan(0xffc00001)"},
        {0x7f800001, "nan(0x7f800001)"},
    };
    {
        KeyValueStore store(dir.path());
        for (const EncodingCase& c : cases) {
            store.SetFloat(c.text, std::bit_cast<float>(c.bits));
        }
        ASSERT_TRUE(store.Flush());
    }
    const auto written = nlohmann::json::parse(ReadFile(PrefsFile()));
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written["float"][c.text], c.text);
    }

    nlohmann::json handWritten = {{"float", nlohmann::json::object()}};
    for (const EncodingCase& c : cases) {
        handWritten["float"][c.text] = c.text;
    }
    WriteFile(PrefsFile(), handWritten.dump());
    const KeyValueStore reloaded(dir.path());
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Bits(reloaded.GetFloat(c.text, 0.0f)), c.bits);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    {
        KeyValueStore store(dir.path());
        store.SetString("name", "ok \xff!");
        ASSERT_TRUE(store.Flush());
    }
    const KeyValueStore reloaded(dir.path());
    EXPECT_EQ(reloaded.GetString("name", std::nullopt), "ok \xef\xbf\xbd!");
}

// --- One key space

TEST_F(KeyValueStoreTest, AbsentKeysReturnTheDefaultOfEveryKind) {
    const KeyValueStore store(dir.path());
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(Bits(store.GetFloat("absent", -0.0f)), Bits(-0.0f));
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("absent", std::nullopt), std::nullopt);
}

enum class Kind { INT, FLOAT, TEXT };

const char* ToString(Kind kind) {
    switch (kind) {
        case Kind::INT:
            return "int";
        case Kind::FLOAT:
            return "float";
        case Kind::TEXT:
            return "text";
    }
    return "?";
}

void SetAs(KeyValueStore& store, Kind kind, std::string_view key) {
    switch (kind) {
        case Kind::INT:
            store.SetInt(key, 7);
            break;
        case Kind::FLOAT:
            store.SetFloat(key, 7.5f);
            break;
        case Kind::TEXT:
            store.SetString(key, "seven");
            break;
    }
}

// True when the key reads as SetAs wrote it, false when it reads as the default.
bool ReadsAsSet(const KeyValueStore& store, Kind kind, std::string_view key) {
    switch (kind) {
        case Kind::INT:
            return store.GetInt(key, -1) == 7;
        case Kind::FLOAT:
            return store.GetFloat(key, -1.0f) == 7.5f;
        case Kind::TEXT:
            return store.GetString(key, "default") == "seven";
    }
    return false;
}

bool ReadsAsDefault(const KeyValueStore& store, Kind kind, std::string_view key) {
    switch (kind) {
        case Kind::INT:
            return store.GetInt(key, -1) == -1;
        case Kind::FLOAT:
            return store.GetFloat(key, -1.0f) == -1.0f;
        case Kind::TEXT:
            return store.GetString(key, "default") == "default";
    }
    return false;
}

TEST_F(KeyValueStoreTest, SettingAKeyAsOneKindReplacesItsValueOfAnotherKind) {
    const Kind kinds[] = {Kind::INT, Kind::FLOAT, Kind::TEXT};
    for (const Kind first : kinds) {
        for (const Kind second : kinds) {
            if (first == second) {
                continue;
            }
            SCOPED_TRACE(std::string("set as ") + ToString(first) + ", then as " +
                         ToString(second));
            const std::string key = "shared";
            {
                KeyValueStore store(dir.path());
                SetAs(store, first, key);
                SetAs(store, second, key);
                ASSERT_TRUE(store.Flush());
                for (const Kind kind : kinds) {
                    SCOPED_TRACE(std::string("in memory, read as ") + ToString(kind));
                    EXPECT_TRUE(kind == second ? ReadsAsSet(store, kind, key)
                                               : ReadsAsDefault(store, kind, key));
                }
            }
            const KeyValueStore reloaded(dir.path());
            for (const Kind kind : kinds) {
                SCOPED_TRACE(std::string("after a reload, read as ") + ToString(kind));
                EXPECT_TRUE(kind == second ? ReadsAsSet(reloaded, kind, key)
                                           : ReadsAsDefault(reloaded, kind, key));
            }
            const auto written = nlohmann::json::parse(ReadFile(PrefsFile()));
            for (const Kind kind : kinds) {
                EXPECT_EQ(written[ToString(kind)].contains(key), kind == second)
                    << "section " << ToString(kind);
            }
        }
    }
}

TEST_F(KeyValueStoreTest, ATextKeyHoldingNoTextIsPresentAndReadsAsNoText) {
    {
        KeyValueStore store(dir.path());
        store.SetString("nickname", std::nullopt);
        EXPECT_TRUE(store.HasKey("nickname"));
        EXPECT_EQ(store.GetString("nickname", "default"), std::nullopt);
        ASSERT_TRUE(store.Flush());
    }
    const KeyValueStore reloaded(dir.path());
    EXPECT_TRUE(reloaded.HasKey("nickname"));
    EXPECT_EQ(reloaded.GetString("nickname", "default"), std::nullopt);
}

TEST_F(KeyValueStoreTest, DeletionsLastAcrossAFlushAndLeaveOtherKeysAlone) {
    struct DeleteCase {
        const char* name;
        std::function<void(KeyValueStore&)> remove;
        std::vector<std::string> left;
    };
    const std::vector<DeleteCase> cases = {
        {"an integer key", [](KeyValueStore& s) { s.DeleteKey("int"); }, {"float", "text"}},
        {"a float key", [](KeyValueStore& s) { s.DeleteKey("float"); }, {"int", "text"}},
        {"a text key", [](KeyValueStore& s) { s.DeleteKey("text"); }, {"int", "float"}},
        {"an absent key",
         [](KeyValueStore& s) { s.DeleteKey("absent"); },
         {"int", "float", "text"}},
        {"every key", [](KeyValueStore& s) { s.DeleteAll(); }, {}},
    };
    const std::vector<std::string> all = {"int", "float", "text"};
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(PrefsFile());
        {
            KeyValueStore store(dir.path());
            store.SetInt("int", 1);
            store.SetFloat("float", 2.0f);
            store.SetString("text", "three");
            ASSERT_TRUE(store.Flush());
        }
        {
            KeyValueStore store(dir.path());
            c.remove(store);
            ASSERT_TRUE(store.Flush());
        }
        const KeyValueStore reloaded(dir.path());
        for (const std::string& key : all) {
            const bool expected = std::find(c.left.begin(), c.left.end(), key) != c.left.end();
            EXPECT_EQ(reloaded.HasKey(key), expected) << "key " << key;
        }
    }
}

// --- The file

TEST_F(KeyValueStoreTest, FlushCreatesAMissingDirectory) {
    const fs::path nested = dir.path() / "save" / "games";
    {
        KeyValueStore store(nested);
        store.SetInt("Level1", 3);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.file(), nested / "prefs.json");
    }
    EXPECT_EQ(KeyValueStore(nested).GetInt("Level1", 0), 3);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    struct BadFile {
        const char* name;
        std::string contents;
    };
    const std::vector<BadFile> cases = {
        {"an empty file", ""},
        {"not JSON", "level 1 completed"},
        {"a file cut short", R"({"int": {"a": 1)"},
        {"JSON null", "null"},
        {"an array", "[1, 2]"},
        {"a section that is not an object", R"({"int": [1]})"},
        {"an unknown section", R"({"int": {}, "bool": {}})"},
        {"an integer given as text", R"({"int": {"a": "1"}})"},
        {"an integer with a fraction", R"({"int": {"a": 1.5}})"},
        {"an integer above 32 bits", R"({"int": {"a": 2147483648}})"},
        {"an integer below 32 bits", R"({"int": {"a": -2147483649}})"},
        {"a float given as a boolean", R"({"float": {"a": true}})"},
        {"a float beyond the float range", R"({"float": {"a": 1e39}})"},
        {"a float given as an unknown text", R"({"float": {"a": "Infinity"}})"},
        {"a NaN without its bits", R"({"float": {"a": "nan"}})"},
        {"a NaN whose bits are infinity", R"json({"float": {"a": "nan(0x7f800000)"}})json"},
        {"a NaN with too few digits", R"json({"float": {"a": "nan(0x7fc0000)"}})json"},
        {"a text given as a number", R"({"text": {"a": 3}})"},
        {"a key stored as two kinds", R"({"int": {"a": 1}, "text": {"a": "one"}})"},
        {"bytes that are not UTF-8", "{\"text\": {\"a\": \"\xff\"}}"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        log.clear();
        WriteFile(PrefsFile(), c.contents);

        KeyValueStore store(dir.path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(fs::exists(PrefsFile()));
        ASSERT_TRUE(fs::exists(CorruptFile(1)));
        EXPECT_EQ(ReadFile(CorruptFile(1)), c.contents);
        const auto warnings = Lines(LogLevel::WARNING);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(PrefsFile().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(CorruptFile(1).string()), std::string::npos) << warnings[0];
        EXPECT_TRUE(Lines(LogLevel::ERROR).empty());

        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(KeyValueStore(dir.path()).GetInt("a", 0), 1);
        EXPECT_EQ(ReadFile(CorruptFile(1)), c.contents);
    }
}

TEST_F(KeyValueStoreTest, EachUnreadableFileGetsTheNextFreeNameAndEarlierOnesAreKept) {
    WriteFile(CorruptFile(1), "first");
    WriteFile(CorruptFile(2), "second");
    WriteFile(PrefsFile(), "third");
    { const KeyValueStore store(dir.path()); }
    WriteFile(PrefsFile(), "fourth");
    { const KeyValueStore store(dir.path()); }

    EXPECT_EQ(ReadFile(CorruptFile(1)), "first");
    EXPECT_EQ(ReadFile(CorruptFile(2)), "second");
    EXPECT_EQ(ReadFile(CorruptFile(3)), "third");
    EXPECT_EQ(ReadFile(CorruptFile(4)), "fourth");
    EXPECT_EQ(Lines(LogLevel::WARNING).size(), 2u);
}

TEST_F(KeyValueStoreTest, ALeftoverTemporaryFileOfAKilledFlushIsIgnored) {
    struct LeftoverCase {
        const char* name;
        std::optional<std::string> prefs;
        std::string temporary;
        std::int32_t expected;
    };
    const std::vector<LeftoverCase> cases = {
        {"beside a whole file, cut short", R"({"int": {"Level1": 3}})", R"({"int": {"Lev)", 3},
        {"beside a whole file, complete", R"({"int": {"Level1": 3}})", R"({"int": {"Level1": 2}})",
         3},
        {"with no file of its own", std::nullopt, R"({"int": {"Level1": 2}})", -1},
    };
    const fs::path temporary = dir.path() / "prefs.json.tmp";
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        log.clear();
        if (c.prefs) {
            WriteFile(PrefsFile(), *c.prefs);
        }
        WriteFile(temporary, c.temporary);

        {
            KeyValueStore store(dir.path());
            EXPECT_EQ(store.GetInt("Level1", -1), c.expected);
            EXPECT_TRUE(log.empty());
            EXPECT_FALSE(fs::exists(CorruptFile(1)));
            store.SetInt("Level2", 2);
            ASSERT_TRUE(store.Flush());
        }
        const KeyValueStore reloaded(dir.path());
        EXPECT_EQ(reloaded.GetInt("Level1", -1), c.expected);
        EXPECT_EQ(reloaded.GetInt("Level2", -1), 2);
        EXPECT_FALSE(fs::exists(temporary));
    }
}

TEST_F(KeyValueStoreTest, AFailedFlushIsReportedAndTheChangeIsWrittenByTheNextFlush) {
    struct Obstacle {
        const char* name;
        fs::path path;  // below the test's directory
        bool isDirectory;
        bool keepsPreviousFile;
        const char* reason;
    };
    const std::vector<Obstacle> cases = {
        {"the store's directory is a file", "store", false, false, "Not a directory"},
        {"a directory stands where the temporary file goes", "store/prefs.json.tmp", true, true,
         "Is a directory"},
        {"a directory stands where the file goes", "store/prefs.json", true, false,
         "Is a directory"},
    };
    for (const Obstacle& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path storeDir = dir.path() / "store";
        const fs::path obstacle = dir.path() / c.path;
        fs::remove_all(storeDir);
        log.clear();

        KeyValueStore store(storeDir);
        if (c.keepsPreviousFile) {
            store.SetInt("Level1", 2);
            ASSERT_TRUE(store.Flush());
        }
        store.SetInt("Level1", 3);
        fs::remove_all(obstacle);
        if (c.isDirectory) {
            fs::create_directories(obstacle / "child");
        } else {
            WriteFile(obstacle, "in the way");
        }

        EXPECT_FALSE(store.Flush());
        const auto errors = Lines(LogLevel::ERROR);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(store.file().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        if (c.keepsPreviousFile) {
            EXPECT_EQ(KeyValueStore(storeDir).GetInt("Level1", -1), 2);
        }

        fs::remove_all(obstacle);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(KeyValueStore(storeDir).GetInt("Level1", -1), 3);
        EXPECT_FALSE(fs::exists(storeDir / "prefs.json.tmp"));
    }
}

// --- The running game's store

TEST(KeyValueStoreDeathTest, CurrentWithNoStoreInstalledAbortsNamingTheFix) {
    KeyValueStore::SetCurrent(nullptr);
    EXPECT_DEATH(KeyValueStore::Current(), "KeyValueStore::SetCurrent");
}

TEST(KeyValueStoreDeathTest, ADestroyedStoreIsNoLongerCurrent) {
    const test::TempDir dir;
    {
        KeyValueStore store(dir.path());
        KeyValueStore::SetCurrent(&store);
        EXPECT_EQ(&KeyValueStore::Current(), &store);
    }
    EXPECT_DEATH(KeyValueStore::Current(), "KeyValueStore::SetCurrent");
}

}  // namespace
