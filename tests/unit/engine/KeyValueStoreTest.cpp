/*
 * Checks a KeyValueStore through its calls and through the prefs.json it leaves on disk: exact
 * round trips, one key space for three kinds of value, recovery from damaged files, and flushes
 * that fail or go through links. The usual path is that one store sets values and flushes in an
 * inner scope, and a second store on the same directory reads them back. The fixture gives a test
 * its own directory and records what the store logs, so silence can be asserted as well as
 * warnings. Tests driven by a table reuse that directory, and where earlier files or messages
 * would disturb a case they clear them first.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <csignal>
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

// A missing file reads as an empty string, because a stream that failed to open puts nothing into
// the buffer.
std::string ReadFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return std::move(buffer).str();
}

// Floats are compared by their bits because == calls 0.0f and -0.0f equal and calls a NaN unequal
// to itself.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Limits the size of every file this process writes while it lives, so that a write fails
// with EFBIG even for a user whom no file right stops.
class FileSizeLimit {
public:
    // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring
    // the signal turns that into an error returned by the write.
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        // The hard limit stays as it was, since an unprivileged process that lowered it could not
        // raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is restored before the handler, so the low limit is not in force while the
        // signal has its former action.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

// Each test gets a new fixture, hence an empty directory and an empty log. The sink records INFO
// lines too, so log.empty() asserts that nothing at all was said, while Lines looks at one level.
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
    // This body runs before the members are destroyed, so the sink stops appending to log while
    // log still exists.
    ~KeyValueStoreTest() override { engine::Log::SetSink(std::move(previousSink)); }

    fs::path PrefsFile() const { return dir.path() / "prefs.json"; }
    fs::path CorruptFile(int n) const {
        return dir.path() / ("prefs.json.corrupt-" + std::to_string(n));
    }

    // The messages keep the order in which they were logged, which lets a test match them by
    // index.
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
    // Must stay ahead of previousSink: initialising that member installs the sink that writes into
    // this vector.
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
    // The keys include an empty one, outer spaces, characters beyond ASCII and ones that JSON
    // escapes. They must come back verbatim, neither trimmed nor folded to one case.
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
    // The text with an embedded nul is built with an explicit length of 3, since a string made
    // from the literal alone would end after "a".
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
        // No case has the value -99, so a lost key cannot pass for a stored one.
        EXPECT_EQ(reloaded.GetInt(c.key, -99), c.value);
    }
    for (const TextCase& c : texts) {
        SCOPED_TRACE("key '" + c.key + "'");
        EXPECT_TRUE(reloaded.HasKey(c.key));
        EXPECT_EQ(reloaded.GetString(c.key, "default"), c.value);
    }
    // Both "music_volume_" and "MUSIC_VOLUME" are stored, so a lookup that ignored case or matched
    // by prefix would find this key.
    EXPECT_FALSE(reloaded.HasKey("music_volume"));
    EXPECT_TRUE(log.empty());
}

TEST_F(KeyValueStoreTest, FloatsReadBackBitForBitBeforeAndAfterAReload) {
    struct FloatCase {
        const char* name;
        std::uint32_t bits;
    };
    // Patterns are given in hex where the exact bits are the point. 0x7f800001 has the quiet bit
    // 0x00400000 clear, and a conversion that set it would give 0x7fc00001 and fail the
    // comparison.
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
        // Reading back before the flush tells bits changed in memory from bits changed by the file
        // format.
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

// A store that skipped a write whenever old == new would keep 0x00000000 when asked for
// 0x80000000. The second scope loads the flushed value before replacing it, so the new bits have
// to win over a value read from disk and then reach the file.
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

// JSON has no number for an infinity or a NaN, so the float section holds a string instead. A NaN
// carries its 32 bits in eight hex digits, which keeps its sign and payload: 0xffc00001 becomes
// "nan(0xffc00001)".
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
            // The expected text doubles as the key, so infinity is stored as "inf": "inf" and one
            // table serves the writing and the reading checks.
            store.SetFloat(c.text, std::bit_cast<float>(c.bits));
        }
        ASSERT_TRUE(store.Flush());
    }
    const auto written = nlohmann::json::parse(ReadFile(PrefsFile()));
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written["float"][c.text], c.text);
    }

    // A file made by hand tests the reader apart from the writer. It has no int or text section,
    // and the empty log at the end shows that a missing section is accepted in silence.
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

// The byte 0xff cannot occur in UTF-8. It comes back as EF BF BD, the encoding of U+FFFD, while
// the bytes around it stay as they were. The flush succeeds in spite of the replacement.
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

// The text written is, byte for byte, what the JSON library prints for the same document with
// an indent of two (as every earlier version of the game wrote it): its member order, number
// format, escapes and replacement of bytes that are not UTF-8.
TEST(KeyValueStoreTextTest, TheSavedTextIsWhatTheJsonLibraryPrintsForTheSameDocument) {
    using Json = nlohmann::json;
    // Builds the expected text from the same Contents as a JSON tree. Unknown members go in first
    // and those that do not parse are dropped. The three sections are assigned afterwards, so an
    // unknown member named "int" gives way to the real section.
    const auto library = [](const KeyValueStore::Contents& contents) {
        Json root = Json::object();
        for (const auto& [member, text] : contents.unknownMembers) {
            Json json = Json::parse(text, nullptr, false);
            if (!json.is_discarded()) {
                root[member] = std::move(json);
            }
        }
        Json ints = Json::object();
        Json floats = Json::object();
        Json texts = Json::object();
        for (const auto& [key, value] : contents.values) {
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                ints[key] = *i;
            } else if (const auto* f = std::get_if<float>(&value)) {
                // Widening to double is exact but shows in the text: 0.1f prints as
                // 0.10000000149011612, not as 0.1. Serialize has to print the digits of the double
                // as well.
                floats[key] = static_cast<double>(*f);
            } else if (const auto& text = std::get<std::optional<std::string>>(value)) {
                texts[key] = *text;
            } else {
                texts[key] = nullptr;
            }
        }
        root["int"] = std::move(ints);
        root["float"] = std::move(floats);
        root["text"] = std::move(texts);
        // The library keeps object members sorted, so the order of insertion does not matter. The
        // false leaves characters beyond ASCII unescaped, and replace puts U+FFFD for bad bytes
        // where the default would throw. The final newline is not part of what dump returns.
        return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    };
    const float tiny = std::numeric_limits<float>::denorm_min();
    // In each Contents the first brace list gives the values and the second the unknown members,
    // whose right-hand sides are JSON text rather than parsed JSON. The floats 1e15f and 1e16f lie
    // on either side of the size at which the library changes to an exponent.
    const struct {
        const char* name;
        KeyValueStore::Contents contents;
    } cases[] = {
        {"empty", {}},
        {"integers at both ends",
         {{{"a", 0},
           {"b", std::numeric_limits<std::int32_t>::min()},
           {"c", std::numeric_limits<std::int32_t>::max()}},
          {}}},
        {"floats of every size",
         {{{"f1", 1.0f},
           {"f2", 0.1f},
           {"f3", -0.0f},
           {"f4", 1e20f},
           {"f5", 3.4e38f},
           {"f6", 1e-5f},
           {"f7", tiny},
           {"f8", 123456.7f},
           {"f9", 1e15f},
           {"fa", 1e16f}},
          {}}},
        {"texts with escapes",
         {{{"t1", std::optional<std::string>("quote \" back \\ tab \t")},
           {"t2", std::optional<std::string>("\b\f\n\r\x01\x1f\x7f")},
           {"t3", std::optional<std::string>()},
           {"t4", std::optional<std::string>("caf\xc3\xa9 \xf0\x9f\x90\xae")}},
          {}}},
        {"texts that are not UTF-8",
         {{{"u1", std::optional<std::string>("\xff\xfe")},
           {"u2", std::optional<std::string>("a\xc3")},
           {"u3", std::optional<std::string>("\xe2\x82x\x80")},
           {"u4", std::optional<std::string>("\xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf")},
           {"u5", std::optional<std::string>("\xf0\x9f\x90")}},
          {}}},
        {"keys of every kind mixed",
         {{{"z", 1}, {"\xc3\xa9", 2.5f}, {"m", std::optional<std::string>("x")}, {"", 3}}, {}}},
        {"members of a later version around the sections",
         {{{"level", 2}},
          {{"aaa", R"({"nested":{"list":[1,2,{"x":null}],"empty":{}},"e":[]})"},
           {"glossary", R"("word")"},
           {"zebra", R"([true,false,1.5e300])"},
           {"int", R"({"shadowed":1})"},
           {"broken", "{not json"}}}},
    };
    for (const auto& c : cases) {
        // Comparing whole strings also pins how many replacement characters a bad run of bytes
        // gets. The cases cover a sequence cut short, a surrogate (ed a0 80), a code point above
        // U+10FFFF (f4 90 80 80) and an overlong slash (c0 af).
        EXPECT_EQ(KeyValueStore::Serialize(c.contents), library(c.contents)) << c.name;
    }
}

// The defaults 42 and "fallback" differ from zero and the empty text, so a store that returned a
// blank value of the right kind would fail. -0.0f is compared by bits because it equals 0.0f.
TEST_F(KeyValueStoreTest, AbsentKeysReturnTheDefaultOfEveryKind) {
    const KeyValueStore store(dir.path());
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_EQ(Bits(store.GetFloat("absent", -0.0f)), Bits(-0.0f));
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("absent", std::nullopt), std::nullopt);
}

enum class Kind { INT, FLOAT, TEXT };

// The names are also those of the sections in prefs.json, and the test of replaced kinds uses them
// to index the parsed file.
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

// The values 7, 7.5f and "seven" must match those in ReadsAsSet and differ from the defaults that
// the two reading helpers pass.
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

// This is not the negation of ReadsAsSet. If an integer 7 were converted and read as 7.0f, both
// helpers would return false, so a conversion between kinds fails the test whichever of them is
// asked.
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

// A key has one value of one kind, whichever setter ran last. The six ordered pairs of different
// kinds share the directory, so from the second pair on the first setter also replaces a value
// loaded from disk: the pair of integer then text starts with the float left by the pair before.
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
                    // Reading a key as a kind it does not have gives the caller's default, with no
                    // conversion.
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
            // The file is inspected as well because a stale entry in the old section would leave
            // the key stored as two kinds, which a later load would have to skip with a warning.
            const auto written = nlohmann::json::parse(ReadFile(PrefsFile()));
            for (const Kind kind : kinds) {
                EXPECT_EQ(written[ToString(kind)].contains(key), kind == second)
                    << "section " << ToString(kind);
            }
        }
    }
}

// std::nullopt is a stored value here, not a deletion: the key is present and the caller's default
// is not used. The same must hold after a reload, so the file has to tell an absent text from an
// absent key.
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
        // The previous case's file goes first, so that this case starts from the three keys set
        // below and nothing else.
        fs::remove(PrefsFile());
        {
            KeyValueStore store(dir.path());
            store.SetInt("int", 1);
            store.SetFloat("float", 2.0f);
            store.SetString("text", "three");
            ASSERT_TRUE(store.Flush());
        }
        {
            // The deletion runs on a store that loaded the keys from disk, not on the one that set
            // them, so it has to reach the file to be seen by the reload.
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
    // Neither "save" nor "games" exists yet. The constructor has to accept that, and the flush has
    // to create both levels.
    const fs::path nested = dir.path() / "save" / "games";
    {
        KeyValueStore store(nested);
        store.SetInt("Level1", 3);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.file(), nested / "prefs.json");
    }
    EXPECT_EQ(KeyValueStore(nested).GetInt("Level1", 0), 3);
}

// In these cases the document as a whole is unusable, so no value is salvaged and the file is
// renamed rather than copied: prefs.json is gone once the constructor returns. Damage limited to
// single values is treated differently, as the next test shows.
TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    struct BadFile {
        const char* name;
        std::string contents;
    };
    // A number that does not fit a double makes the whole document unreadable, even in a member
    // the store does not know. In that case the well-formed "a": 1 beside it is given up too.
    const std::vector<BadFile> cases = {
        {"an empty file", ""},
        {"not JSON", "level 1 completed"},
        {"a file cut short", R"({"int": {"a": 1)"},
        {"JSON null", "null"},
        {"an array", "[1, 2]"},
        {"bytes that are not UTF-8", "{\"text\": {\"a\": \"\xff\"}}"},
        {"a float beyond the range of a double", R"({"float": {"a": 1e400}})"},
        {"a negative integer beyond the range of a double", R"({"int": {"a": -1e400}})"},
        {"a number beyond the range of a double in an unknown member",
         R"({"int": {"a": 1}, "version": 1e400})"},
        {"a number with a thousand-digit exponent",
         "{\"float\": {\"a\": 1e" + std::string(1000, '9') + "}}"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        // A fresh directory matters because a leftover prefs.json.corrupt-1 would push this case's
        // file to number 2.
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
        // The last case holds a number of more than a thousand characters, so a message that
        // quoted it whole would exceed this bound.
        EXPECT_LT(warnings[0].size(), 600u) << "the reason quotes a few words of the file at most";
        EXPECT_TRUE(Lines(LogLevel::ERROR).empty());

        // The store stays usable after the move: its flush makes a new prefs.json and must leave
        // the file set aside untouched.
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(KeyValueStore(dir.path()).GetInt("a", 0), 1);
        EXPECT_EQ(ReadFile(CorruptFile(1)), c.contents);
    }
}

// Here the document parses as an object, so the good values are kept and the bad one is left out.
// The file is copied aside, not moved, and prefs.json keeps its text until a flush rewrites it.
TEST_F(KeyValueStoreTest, AValueThatCannotBeReadIsSkippedAloneAndTheWholeFileIsCopiedAside) {
    struct PartCase {
        const char* name;
        // Where the bad value goes: a section, or "" for a member of its own.
        std::string section;
        std::string key;
        std::string value;  // as JSON text
    };
    // A reader that called itself once per level could exhaust the stack on this text. It is valid
    // JSON, so the expected result is one skipped value and not a lost file.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The numbers sit just past a limit: 2147483648 is 2^31, one more than an int32_t holds, and
    // 18446744073709551616 is 2^64. 3.5e38 fits a double but exceeds the largest float, about
    // 3.4028e38. 2.0 is refused as an integer although its value is whole, and nan(0x7f800000)
    // because those bits are an infinity. In the last case the int section keeps "good int" and
    // the text section's entry is skipped.
    const std::vector<PartCase> cases = {
        {"an integer written with a fraction of zero", "int", "bad", "2.0"},
        {"an integer with a fraction", "int", "bad", "1.5"},
        {"an integer just above 32 bits", "int", "bad", "2147483648"},
        {"an integer just below 32 bits", "int", "bad", "-2147483649"},
        {"an integer beyond 64 bits", "int", "bad", "18446744073709551616"},
        {"an integer given as text", "int", "bad", R"("1")"},
        {"an integer given as null", "int", "bad", "null"},
        {"a float just beyond the float range", "float", "bad", "3.5e38"},
        {"a float given as a boolean", "float", "bad", "true"},
        {"a float given as an unknown text", "float", "bad", R"("Infinity")"},
        {"a NaN without its bits", "float", "bad", R"("nan")"},
        {"a NaN whose bits are infinity", "float", "bad", R"json("nan(0x7f800000)")json"},
        {"a NaN with too few digits", "float", "bad", R"json("nan(0x7fc0000)")json"},
        {"a text given as a number", "text", "bad", "3"},
        {"a text given as an object", "text", "bad", R"({"a": "b"})"},
        {"a value nested 100,000 deep", "int", "bad", deep},
        {"an unknown member nested 100,000 deep", "", "later", deep},
        {"a key stored as two kinds, the later one skipped", "text", "good int", R"("one")"},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        log.clear();
        // Adds the bad entry to the section it names and leaves the others as they are. With
        // section "int" and value 1.5 the result is "int": {"good int": 1, "bad": 1.5}.
        const auto section = [&](const std::string& name, const std::string& good) {
            const std::string bad =
                c.section == name ? ", \"" + c.key + "\": " + c.value : std::string();
            return "\"" + name + "\": {" + good + bad + "}";
        };
        // Appended rather than `"{" + section(...)`, which GCC 12 flags with a false -Wrestrict
        // in optimised builds.
        std::string contents = "{";
        contents += section("int", R"("good int": 1)") + ", " +
                    section("float", R"("good float": 0.5)") + ", " +
                    section("text", R"("good text": "yes")");
        // An empty section name puts the value at the top level, beside the three sections, as an
        // unknown member.
        if (c.section.empty()) {
            contents += ", \"" + c.key + "\": " + c.value;
        }
        contents += "}";
        WriteFile(PrefsFile(), contents);

        {
            KeyValueStore store(dir.path());
            EXPECT_EQ(store.GetInt("good int", -1), 1);
            EXPECT_EQ(store.GetFloat("good float", -1.0f), 0.5f);
            EXPECT_EQ(store.GetString("good text", std::nullopt), "yes");
            EXPECT_FALSE(store.HasKey("bad"));
            const auto warnings = Lines(LogLevel::WARNING);
            ASSERT_EQ(warnings.size(), 1u);
            // The key is looked up with its quotes, so that a word of the message that happens to
            // contain it does not count.
            EXPECT_NE(warnings[0].find("\"" + c.key + "\""), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(CorruptFile(1).string()), std::string::npos) << warnings[0];
            EXPECT_TRUE(Lines(LogLevel::ERROR).empty());
            EXPECT_EQ(ReadFile(CorruptFile(1)), contents);
            EXPECT_EQ(ReadFile(PrefsFile()), contents) << "nothing is written at start";
            // The next flush writes the file again without what was skipped.
            ASSERT_TRUE(store.Flush());
        }
        // The flush has dropped the bad value, so loading again is silent and makes no second
        // copy.
        log.clear();
        const KeyValueStore reloaded(dir.path());
        EXPECT_EQ(reloaded.GetInt("good int", -1), 1);
        EXPECT_EQ(reloaded.GetString("good text", std::nullopt), "yes");
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(fs::exists(CorruptFile(2)));
        EXPECT_EQ(ReadFile(CorruptFile(1)), contents);
    }
}

TEST_F(KeyValueStoreTest, EverySkippedKeyIsNamedOnceAndOneCopyIsKeptBesideTheEarlierOnes) {
    // Number 1 is taken, so the copy made by this load has to go to number 2.
    WriteFile(CorruptFile(1), "an older copy");
    const std::string contents = R"({"int": {"a": 1.5, "b": 2, "c": 4294967297},)"
                                 R"( "float": {"d": "inf", "e": 1e39}, "text": ["f"]})";
    WriteFile(PrefsFile(), contents);

    const KeyValueStore store(dir.path());
    EXPECT_EQ(store.GetInt("b", -1), 2);
    EXPECT_EQ(store.GetFloat("d", 0.0f), std::numeric_limits<float>::infinity());
    // There are four warnings: "a" has a fraction, "c" is 2^32 + 1 and would read as 1 if cut to
    // 32 bits, "e" exceeds the float range, and "text" is an array, which costs one warning for
    // the whole section. "b" and "d" are good and are kept.
    const auto warnings = Lines(LogLevel::WARNING);
    ASSERT_EQ(warnings.size(), 4u);
    const char* skipped[] = {"\"a\"", "\"c\"", "\"e\"", "\"text\" is not an object"};
    // Matching by index makes the order part of the check: the int section first, then float, then
    // text. The four messages name the same copy.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(warnings[i].find(skipped[i]), std::string::npos) << warnings[i];
        EXPECT_NE(warnings[i].find(CorruptFile(2).string()), std::string::npos) << warnings[i];
    }
    EXPECT_EQ(ReadFile(CorruptFile(1)), "an older copy");
    EXPECT_EQ(ReadFile(CorruptFile(2)), contents);
    EXPECT_FALSE(fs::exists(CorruptFile(3)));
}

TEST_F(KeyValueStoreTest, ACopyThatCannotBeMadeKeepsTheFileUnchangedUntilALaterFlushMakesIt) {
    const std::string contents = R"({"int": {"a": 1.5, "b": 2}})";
    WriteFile(PrefsFile(), contents);
    // Held in an optional because the store has to be constructed under the size limit and live on
    // after it is lifted.
    std::optional<KeyValueStore> store;
    {
        // No file of this process may grow past a few bytes, whatever its rights.
        const FileSizeLimit limit(8);
        // The text is longer than 8 bytes, so the copy fails during construction. That is an ERROR
        // rather than a WARNING, and the good value is still loaded.
        store.emplace(dir.path());
        EXPECT_EQ(store->GetInt("b", -1), 2);
        EXPECT_FALSE(fs::exists(CorruptFile(1)));
        ASSERT_EQ(Lines(LogLevel::ERROR).size(), 1u);
        EXPECT_NE(Lines(LogLevel::ERROR)[0].find(CorruptFile(1).string()), std::string::npos);
        store->SetInt("b", 3);
        // The value "a": 1.5 exists nowhere but in prefs.json, and writing without it would lose
        // it. The flush therefore reports failure and leaves the file as it was.
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(ReadFile(PrefsFile()), contents);
    }
    // With the limit gone, the same store makes up for the missing copy. The copy holds the old
    // text with "b" as 2, while prefs.json now has 3.
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(ReadFile(CorruptFile(1)), contents);
    EXPECT_EQ(KeyValueStore(dir.path()).GetInt("b", -1), 3);
}

TEST_F(KeyValueStoreTest, MembersOfALaterVersionAreWrittenBackUnchangedByEveryFlush) {
    // "bool" looks like a section for one more kind of value, yet it is an unknown member like the
    // others and must come back whole.
    const nlohmann::json later = {
        {"version", 2},
        {"achievements", {{"stars", {1, 2, 3}}, {"badge", nullptr}, {"since", "2027-01-01"}}},
        {"bool", {{"a", true}}},
    };
    nlohmann::json file = later;
    file["int"] = {{"level-01", 3}};
    WriteFile(PrefsFile(), file.dump());
    {
        KeyValueStore store(dir.path());
        EXPECT_EQ(store.GetInt("level-01", -1), 3);
        EXPECT_FALSE(store.HasKey("version"));
        store.SetInt("level-02", 2);
        ASSERT_TRUE(store.Flush());
        // DeleteAll clears the keys of the three kinds and must leave the unknown members in
        // place. The second flush also shows that writing them once does not use them up.
        store.DeleteAll();
        store.SetInt("level-03", 2);
        ASSERT_TRUE(store.Flush());
    }
    const auto written = nlohmann::json::parse(ReadFile(PrefsFile()));
    for (const auto& [member, value] : later.items()) {
        EXPECT_EQ(written[member], value) << member;
    }
    // Comparing the whole section shows that level-01 and level-02 are gone, not just that
    // level-03 is there.
    EXPECT_EQ(written["int"], (nlohmann::json{{"level-03", 2}}));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(fs::exists(CorruptFile(1)));
}

// Type and size have to be checked before the content is read: opening a FIFO that has no writer
// blocks, and /dev/zero has no end. What is found is set aside under the next name, and a warning
// gives the reason.
TEST_F(KeyValueStoreTest, AFileThatIsNotARegularFileOfASaneSizeIsMovedAsideWithoutBeingRead) {
    struct KindCase {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // resize_file extends the file without writing data, so on a file system with sparse files the
    // 64 GiB case (64 << 30 bytes) takes up hardly any space.
    const auto sized = [](std::uintmax_t size) {
        return [size](const fs::path& path) {
            WriteFile(path, "{}");
            fs::resize_file(path, size);
        };
    };
    // The link that leads to itself has its own file name as target, so following it fails with
    // too many levels of links. That is why its reason is that it cannot be inspected, not a type.
    const std::vector<KindCase> cases = {
        {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "FIFO"},
        {"a link to an endless device",
         [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }, "device"},
        {"a link to an empty device",
         [](const fs::path& path) { fs::create_symlink("/dev/null", path); }, "device"},
        {"a directory", [](const fs::path& path) { fs::create_directories(path / "child"); },
         "directory"},
        {"a link that leads to itself",
         [](const fs::path& path) { fs::create_symlink(path.filename(), path); },
         "cannot be inspected"},
        {"a file one byte over the limit", sized(KeyValueStore::MaxFileSize + 1), "larger than"},
        {"a file of many gigabytes", sized(std::uintmax_t(64) << 30), "larger than"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        log.clear();
        c.make(PrefsFile());
        // symlink_status looks at the entry itself. For a link to /dev/zero the kind is a link,
        // not a device, and the entry set aside must have that same kind.
        const auto kind = fs::symlink_status(PrefsFile()).type();

        KeyValueStore store(dir.path());
        // A plain fs::exists would follow the link and so would not tell whether the link itself
        // is still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(PrefsFile())));
        EXPECT_EQ(fs::symlink_status(CorruptFile(1)).type(), kind) << "moved, not copied";
        const auto warnings = Lines(LogLevel::WARNING);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(CorruptFile(1).string()), std::string::npos) << warnings[0];

        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(PrefsFile())));
        EXPECT_EQ(KeyValueStore(dir.path()).GetInt("a", 0), 1);
    }
}

// JSON allows trailing spaces, so the padding changes the size but not the meaning. The limit
// itself is accepted; one byte more is refused in the test above.
TEST_F(KeyValueStoreTest, AFileOfExactlyTheLimitIsRead) {
    std::string contents = R"({"int": {"a": 1}})";
    contents.resize(KeyValueStore::MaxFileSize, ' ');
    WriteFile(PrefsFile(), contents);
    EXPECT_EQ(KeyValueStore(dir.path()).GetInt("a", 0), 1);
    EXPECT_TRUE(log.empty());
}

// Renaming a new file onto prefs.json would replace the link with a regular file and leave its
// target stale. The flush has to follow the chain to its end and replace the file there, even when
// that file does not exist yet.
TEST_F(KeyValueStoreTest, AFlushWritesThroughALinkAtomicallyAndKeepsTheLink) {
    struct LinkCase {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, its target as written
        std::string target;  // where the values end, below the test's directory
        bool targetExists;
    };
    const std::vector<LinkCase> cases = {
        {"a relative link",
         {{"store/prefs.json", "../synced/tandora.json"}},
         "synced/tandora.json",
         true},
        {"an absolute link",
         {{"store/prefs.json", "@/synced/tandora.json"}},
         "synced/tandora.json",
         true},
        {"a chain of two links",
         {{"store/prefs.json", "../synced/link.json"}, {"synced/link.json", "tandora.json"}},
         "synced/tandora.json",
         true},
        {"a link to a file not made yet",
         {{"store/prefs.json", "../synced/tandora.json"}},
         "synced/tandora.json",
         false},
    };
    const fs::path storeDir = dir.path() / "store";
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(storeDir);
        fs::create_directories(dir.path() / "synced");
        log.clear();
        const fs::path target = dir.path() / c.target;
        if (c.targetExists) {
            WriteFile(target, R"({"int": {"level-01": 3}})");
        }
        for (const auto& [link, to] : c.links) {
            // A leading "@/" stands for the test's directory, whose path is not known when the
            // table is written. Both characters are dropped, because appending a path that starts
            // with a slash would discard the directory.
            const std::string written =
                to.starts_with("@") ? (dir.path() / to.substr(2)).string() : to;
            fs::create_symlink(written, dir.path() / link);
        }

        {
            KeyValueStore store(storeDir);
            // With no target yet the link dangles. The store must take that for a first start: the
            // default is returned and, as the last check shows, nothing is logged.
            EXPECT_EQ(store.GetInt("level-01", -1), c.targetExists ? 3 : -1);
            store.SetInt("level-02", 2);
            ASSERT_TRUE(store.Flush());
        }
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
        }
        // symlink_status makes sure that the end of the chain is a file of its own and not one
        // more link.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        const auto written = nlohmann::json::parse(ReadFile(target));
        EXPECT_EQ(written["int"]["level-02"], 2);
        EXPECT_EQ(KeyValueStore(storeDir).GetInt("level-02", -1), 2);
        // Rename is atomic within one file system, so the temporary file may be made beside the
        // target instead of beside the link. Neither folder may keep one.
        for (const fs::path& folder : {storeDir, dir.path() / "synced"}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
            }
        }
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(KeyValueStoreTest, EachUnreadableFileGetsTheNextFreeNameAndEarlierOnesAreKept) {
    WriteFile(CorruptFile(1), "first");
    WriteFile(CorruptFile(2), "second");
    WriteFile(PrefsFile(), "third");
    { const KeyValueStore store(dir.path()); }
    // The first load moved prefs.json away, so this creates a new one. Numbers 1 to 3 are now
    // taken and it ends up as number 4.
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
    // In the second case the leftover is complete and holds 2, yet the 3 from prefs.json must win.
    // In the third there is no prefs.json, and the expected -1 shows that a leftover is not
    // adopted even then.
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
        // The flush has to cope with the name being taken and leaves no temporary file behind.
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
    // The reasons are the system's own texts for ENOTDIR and EISDIR. A previous file can be kept
    // in the second case alone: in the others the obstacle stands in place of the directory or of
    // prefs.json itself.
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

        // The store is constructed and changed before the obstacle is put up, so the failure falls
        // on Flush and not on loading.
        KeyValueStore store(storeDir);
        if (c.keepsPreviousFile) {
            store.SetInt("Level1", 2);
            ASSERT_TRUE(store.Flush());
        }
        store.SetInt("Level1", 3);
        fs::remove_all(obstacle);
        if (c.isDirectory) {
            // The child keeps the directory from being empty, so removing or renaming over it as
            // if it were a single entry fails. The call also creates the store's directory where
            // that is missing.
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
            // A second store reads the file while the obstacle is still there: the failed flush
            // must have left the old value 2 intact.
            EXPECT_EQ(KeyValueStore(storeDir).GetInt("Level1", -1), 2);
        }

        // No setter is called again, so the value 3 reaches the file only if the failed flush
        // still counted the change as unsaved.
        fs::remove_all(obstacle);
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(KeyValueStore(storeDir).GetInt("Level1", -1), 3);
        EXPECT_FALSE(fs::exists(storeDir / "prefs.json.tmp"));
    }
}

// --- The running game's store

TEST(KeyValueStoreDeathTest, CurrentWithNoStoreInstalledAbortsNamingTheFix) {
    // Clears a store that an earlier test may have installed. EXPECT_DEATH runs its statement in a
    // child process, so the abort does not end the test program, and it matches the text against
    // what the child prints to standard error.
    KeyValueStore::SetCurrent(nullptr);
    EXPECT_DEATH(KeyValueStore::Current(), "KeyValueStore::SetCurrent");
}

// The destructor has to withdraw the store from SetCurrent, or Current would hand out a reference
// to a dead object. The check inside the scope shows that the store was installed, so the abort
// afterwards comes from its destruction.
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
