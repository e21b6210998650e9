/*
 * Loads the shipped map through MapData::Load, then feeds the loader broken copies of it and
 * checks the error each one raises. Edited makes a broken copy in memory by swapping one piece of
 * the shipped text. The refusal test writes that copy to a temporary folder as map.json and
 * expects a ContentError.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "scenes/LevelData.h"
#include "scenes/MapData.h"
#include "support/HeadlessGame.h"
#include "support/TempDir.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped map with one piece of text replaced.
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = Read(test::AssetDirectory() / "content" / "map.json");
    const auto at = text.find(from);
    // A search text that is gone from the shipped map fails the test here, and the unedited map is
    // returned so that replace never gets npos.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(MapDataTest, TheShippedMapHasASpotForEveryLevel) {
    const MapData map = MapData::Load(test::AssetDirectory() / "content");
    EXPECT_EQ(map.spotCount(), static_cast<int>(test::ShippedContent().levels.size()));
    EXPECT_EQ(map.chapters.size(), 5u);
    EXPECT_FALSE(map.Pictures().empty());
}

TEST(MapDataTest, ABrokenMapIsRefusedWithOneLineNamingTheField) {
    struct Case {
        std::string text;
        const char* message;
    };
    // The overlap case moves the second button to (-375, -200), 10 units from the first at (-375,
    // -210).
    const Case cases[] = {
        {"{", "map.json: not valid JSON"},
        {Edited("\"size\": [1000, 600]", "\"size\": [1000]"), "map.json: size: must be a point"},
        {Edited("[-375, -210]", "[-375, -2100]"), "map.json: levels[0]: lies outside the map"},
        {Edited("[-425, -75]", "[-375, -200]"), "map.json: levels[1]: overlaps the button of"},
        {Edited("\"ground\": \"#DDEFC0\"", "\"ground\": \"green\""),
         "map.json: chapters[0].ground: must be a colour written #RRGGBB"},
        {Edited("\"picture\": \"tractor\"", "\"picture\": \"../tractor\""),
         "map.json: chapters[0].decorations[0].picture: must be a picture's name"},
        {Edited("\"button\": 124", "\"button\": 1e400"), "map.json: not valid JSON"},
        {Edited("\"button\": 124", "\"button\": -1"), "map.json: button: must be greater than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir folder;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(folder.path() / "map.json") << c.text;
        try {
            MapData::Load(folder.path());
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            // A match at position 0 means the message starts with the expected text; what follows
            // it is free.
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

}  // namespace
