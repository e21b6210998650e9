/*
 * Checks that level content is read as written in levels.json and layouts.json, and that a broken
 * rule stops loading with one exact message. The loader tests build a small valid pair of files in
 * memory, change it, write it to a temporary folder and load that folder. Because the pair starts
 * out valid, a refusal can come only from the change. The last group loads the source tree's own
 * content folder and adds limits on counts, colours and picture files. Positions are in board
 * units with the origin at the board's centre and y pointing up.
 */
#include "scenes/LevelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

// The build has to define this macro as the root of the source tree; the content folder is looked
// up below it, whatever folder the tests are run from.
const std::filesystem::path SourceDirectory = TANDORA_SOURCE_DIR;

// Here x and y are the centre, as in the layouts file, so a square of 150 reaches 75 to each side
// of them.
Json Square(double x, double y, double size) {
    return {{"x", x}, {"y", y}, {"w", size}, {"h", size}};
}

// Two small levels that keep every rule on all three boards (the tablet's is the narrowest):
// slots in a row at the bottom, silhouettes in a row across the middle.
Json FixtureLevels() {
    return {{"levels",
             {{{"name", "level-01"},
               {"chapter", 1},
               {"theme", "farm"},
               {"color", "#FDE4A0"},
               {"slots", 2},
               {"pictures", {"cow", "pig", "rooster"}}},
              {{"name", "level-02"},
               {"chapter", 1},
               {"theme", "pets"},
               {"color", "#C6E6FF"},
               {"slots", 1},
               {"pictures", {"dog", "cat"}}}}}};
}

// Slots are centred at x = -200 and 0, silhouettes at -250, 0 and 250, so squares of 150 leave
// gaps of 50 and 100. The slots span y from -285 to -135 and the silhouettes from -25 to 125, so
// the rows do not meet. The outermost edge, 325, is well within the narrowest tablet's 426.67 -
// 12. More than two slots or three pictures would need these numbers checked again.
Json FixtureLayout(int slots, const std::vector<std::string>& pictures) {
    Json layout = {{"sources", Json::array()}, {"destinations", Json::array()}};
    for (int j = 0; j < slots; ++j) {
        // The lower edge is -210 - 75 = -285. The tray reaches 18 further, to -303, which still
        // keeps the 12 unit margin from the board's bottom at -320.
        layout["sources"].push_back(Square(-200 + 200 * j, -210, 150));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        Json rect = Square(-250 + 250 * static_cast<double>(i), 50, 150);
        // The name is optional in the file, but when given it has to match the level's picture at
        // the same index, so it is taken from the same list.
        rect["picture"] = pictures[i];
        layout["destinations"].push_back(rect);
    }
    return layout;
}

// Names, slot counts and pictures repeat those of FixtureLevels by hand. Both must be changed
// together, or the unchanged pair is refused and the tests built on it fail.
Json FixtureLayouts() {
    Json levels = Json::array();
    for (const auto& [name, slots, pictures] :
         {std::tuple{"level-01", 2, std::vector<std::string>{"cow", "pig", "rooster"}},
          std::tuple{"level-02", 1, std::vector<std::string>{"dog", "cat"}}}) {
        const Json layout = FixtureLayout(slots, pictures);
        // Each shape gets its own copy of the layout, so a test can change the phone's without
        // touching the tablet's or the wide one.
        levels.push_back({{"name", name}, {"tablet", layout}, {"phone", layout}, {"wide", layout}});
    }
    return {{"levels", levels}};
}

// Binary mode keeps the text byte for byte on every platform. The stream is a temporary that
// closes at the end of the statement, so the file is complete before anything reads it.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

void WriteContent(const std::filesystem::path& directory, const Json& levels, const Json& layouts) {
    WriteText(directory / "levels.json", levels.dump(2));
    WriteText(directory / "layouts.json", layouts.dump(2));
}

// The one message Load stops with, or "loaded" when it does not stop.
std::string LoadMessage(const std::filesystem::path& directory) {
    // Only ContentError is caught. An exception of another type leaves this function and fails the
    // test, so it cannot pass for a refusal.
    try {
        LevelCatalog::Load(directory);
    } catch (const ContentError& error) {
        return error.what();
    }
    return "loaded";
}

// A load error is recorded as a failure and an empty catalog is returned, so the calling test goes
// on. Callers that use the first or last level must check the count first.
LevelCatalog LoadShipped() {
    try {
        return LevelCatalog::Load(SourceDirectory / "content");
    } catch (const ContentError& error) {
        ADD_FAILURE() << error.what();
    }
    return {};
}

// --- Loading

TEST(LevelCatalog, LoadsEveryFieldOfBothFiles) {
    test::TempDir directory;
    Json layouts = FixtureLayouts();
    // This replaces the whole rectangle, including its "picture" key, so the test also covers a
    // silhouette without a name; its picture then comes from the level's own list.
    layouts["levels"][0]["phone"]["destinations"][1] = Square(10.5, -20.25, 140);
    // Larger than the others, since a slot must be able to hold the biggest silhouette, here 150 x
    // 150.
    layouts["levels"][0]["phone"]["sources"][0]["w"] = 160;
    WriteContent(directory.path(), FixtureLevels(), layouts);

    const LevelCatalog catalog = LevelCatalog::Load(directory.path());

    ASSERT_EQ(catalog.levels.size(), 2u);
    const LevelData& level = catalog.levels[0];
    EXPECT_EQ(level.name, "level-01");
    EXPECT_EQ(level.chapter, 1);
    EXPECT_EQ(level.theme, "farm");
    // The pairs of #FDE4A0 are FD = 253, E4 = 228 and A0 = 160, each divided by 255; alpha is not
    // in the file and comes out as 1.
    EXPECT_EQ(level.color, engine::Color(253 / 255.0f, 228 / 255.0f, 160 / 255.0f, 1));
    EXPECT_EQ(level.pictures, (std::vector<std::string>{"cow", "pig", "rooster"}));
    EXPECT_EQ(level.slotCount, 2);

    const LevelLayout& phone = level.layout(BoardShape::PHONE);
    EXPECT_EQ(phone.pictures, level.pictures);
    // These counts stop the test on a mismatch, because the lines below index into both lists.
    ASSERT_EQ(phone.sources.size(), 2u);
    ASSERT_EQ(phone.destinations.size(), 3u);
    EXPECT_EQ(phone.sources[0].w, 160);
    // 10.5 and -20.25 are exact in binary, so they can be compared without a tolerance. Half of
    // 140 is 70, which puts the corner below at 10.5 - 70 = -59.5 and -20.25 - 70 = -90.25.
    EXPECT_EQ(phone.destinations[1].x, 10.5f);
    EXPECT_EQ(phone.destinations[1].y, -20.25f);
    // Centre and size in the file; lower-left corner for element rectangles.
    EXPECT_EQ(phone.destinations[1].rect(), engine::Rect(-59.5f, -90.25f, 140, 140));
    // Each shape reads its own layout.
    EXPECT_EQ(level.layout(BoardShape::TABLET).destinations[1].x, 0);
    EXPECT_EQ(level.layout(BoardShape::WIDE).sources[0].w, 150);
}

// Pictures follow the order of the levels and, within a level, the order of its list; they are not
// sorted by name.
TEST(LevelCatalog, CollectionListsEveryPictureOfEveryLevelInOrderOfPlay) {
    test::TempDir directory;
    WriteContent(directory.path(), FixtureLevels(), FixtureLayouts());

    EXPECT_EQ(LevelCatalog::Load(directory.path()).CollectionPictures(),
              (std::vector<std::string>{"cow", "pig", "rooster", "dog", "cat"}));
}

// Each rectangle lies exactly on a limit, so a rule that became slightly stricter, or a touch
// counted as an overlap, would fail here. For the wide board the centre is 608 - 12 - 75 = 521,
// giving a right edge of 596, which would be far outside the phone's limit of 500.
TEST(LevelCatalog, AcceptsRectanglesThatTouchEachOtherOrKeepExactlyTheMarginFromTheBoard) {
    test::TempDir directory;
    Json layouts = FixtureLayouts();
    Json& tablet = layouts["levels"][0]["tablet"]["destinations"];
    // The margin below the return button and from the narrowest tablet's right edge, written as
    // a designer would (426.67 for 426.666...), and silhouettes against each other side by side
    // and one above the other.
    tablet[0] = Square(-300, 200 - 12 - 75, 150);
    // Its right edge is 189.67 + 75 = 264.67, the same as the left edge of the next one, 339.67 -
    // 75.
    tablet[1] = Square(189.67, 50, 150);
    // The right edge is 414.67 while the exact limit is 414.666..., so the loader has to forgive a
    // few thousandths of a unit of rounding.
    tablet[2] = Square(426.67 - 12 - 75, 50, 150);
    // The lower one ends at 50 + 75 = 125, where the upper one begins at 200 - 75.
    layouts["levels"][1]["tablet"]["destinations"] = {Square(0, 50, 150), Square(0, 200, 150)};
    // The narrowest phone screen is 16:10, and a silhouette against the left side of one listed
    // before it.
    Json& phone = layouts["levels"][0]["phone"]["destinations"];
    // Spans x from 125 to 275. The next one spans -25 to 125, so they touch with the later one on
    // the left, the opposite order to the tablet case.
    phone[0] = Square(200, 50, 150);
    phone[1] = Square(50, 50, 150);
    // The right edge is 500, exactly 12 short of 512, half of the phone board's 1024.
    phone[2] = Square(512 - 12 - 75, 50, 150);
    // The narrowest wide board is wider than the phone's: its own edge is what counts.
    layouts["levels"][1]["wide"]["destinations"][1] = Square(608 - 12 - 75, 0, 150);
    WriteContent(directory.path(), FixtureLevels(), layouts);

    EXPECT_EQ(LoadMessage(directory.path()), "loaded");
}

// --- Broken content

// One broken rule: a JSON Patch applied to one of the fixture's files, and the message Load
// must stop with, after the content folder's path and "/".
struct BrokenContent {
    // Shown with a failure, to tell which row of the table it belongs to.
    const char* what;
    // Either "levels.json" or "layouts.json"; another value would be treated as the layouts file.
    const char* file;
    // A JSON array of operations. Paths count from 0, so /levels/1 is level-02, and "-" stands for
    // the end of a list.
    const char* patch;
    const char* message;
};

// Each case starts from a new valid fixture in its own folder, so changes do not add up from one
// row to the next.
void ExpectRefused(const std::vector<BrokenContent>& cases) {
    for (const BrokenContent& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir directory;
        Json levels = FixtureLevels();
        Json layouts = FixtureLayouts();
        Json& broken = std::string(c.file) == "levels.json" ? levels : layouts;
        // The patch throws when it replaces or removes something the fixture does not have, so a
        // row that no longer fits the fixture fails and does not quietly test nothing.
        broken = broken.patch(Json::parse(c.patch));
        WriteContent(directory.path(), levels, layouts);

        // The whole text is compared, so the wording and the choice of the first problem reported
        // are both fixed. The path is taken in its generic form, with forward slashes on every
        // platform.
        EXPECT_EQ(LoadMessage(directory.path()),
                  directory.path().generic_string() + "/" + c.message);
    }
}

// A level is called levels[1] until its name has been accepted and level-02 afterwards, so the
// prefix of a message depends on which check fails. The level's name is therefore checked for form
// and repeats before its other fields are reported.
TEST(LevelCatalog, RefusesABrokenLevelsFileWithOneMessageNamingTheLevelAndTheField) {
    // The large numbers show that range is checked before narrowing to 32 bits: 4294967297 is 2^32
    // + 1 and -4294967295 is 1 - 2^32, and both would wrap to 1, a valid chapter and a valid slot
    // count. The long name is cut after 57 characters and given three dots, 60 in all. A level may
    // not share a name with a picture of an earlier or a later level, so that check needs the
    // pictures of all levels.
    ExpectRefused({
        {"a saved name with capitals", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/name", "value": "Level-02"}])",
         "levels.json: levels[1]: name: \"Level-02\" may hold only lowercase letters, digits "
         "and '-': it is the level's key in the saved progress"},
        {"two levels with one saved name", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/name", "value": "level-01"}])",
         "levels.json: levels[1]: name: \"level-01\" is already the name of levels[0]; every "
         "level needs its own saved name"},
        {"a picture in two levels", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/pictures/1", "value": "pig"}])",
         "levels.json: level-02: pictures[1]: \"pig\" is already a picture of level-01; each "
         "picture belongs to one level of the collection"},
        {"a picture twice in one level", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/pictures/2", "value": "cow"}])",
         "levels.json: level-01: pictures[2]: \"cow\" is also pictures[0]; a level shows each "
         "picture once"},
        {"a picture named with its extension", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/pictures/0", "value": "dog.svg"}])",
         "levels.json: level-02: pictures[0]: \"dog.svg\" must be a picture's file name "
         "without \".svg\": lowercase letters, digits and '-'"},
        {"a level without pictures", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/pictures", "value": []}])",
         "levels.json: level-02: pictures: must be a list of at least one picture name"},
        {"a colour with five digits", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/color", "value": "#FDE4A"}])",
         "levels.json: level-01: color: \"#FDE4A\" must be \"#RRGGBB\" (six hexadecimal "
         "digits)"},
        {"a colour that is not hexadecimal", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/color", "value": "#FDE4AG"}])",
         "levels.json: level-01: color: \"#FDE4AG\" must be \"#RRGGBB\" (six hexadecimal "
         "digits)"},
        {"more slots than pictures", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/slots", "value": 4}])",
         "levels.json: level-01: slots: 4 must be between 1 and the 3 pictures of the level"},
        {"no slot", "levels.json", R"([{"op": "replace", "path": "/levels/1/slots", "value": 0}])",
         "levels.json: level-02: slots: 0 must be between 1 and the 2 pictures of the level"},
        {"slots given as a text", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/slots", "value": "1"}])",
         "levels.json: level-02: slots: must be a whole number, not \"1\""},
        {"a chapter skipped", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/chapter", "value": 3}])",
         "levels.json: level-02: chapter: 3 cannot follow chapter 1: chapters go up one at a "
         "time, in order of play"},
        {"a game that opens in chapter 2", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/chapter", "value": 2},
             {"op": "replace", "path": "/levels/1/chapter", "value": 1}])",
         "levels.json: level-01: chapter: 2 cannot open the game: the first level is in chapter "
         "1"},
        {"a level without a theme", "levels.json",
         R"([{"op": "remove", "path": "/levels/1/theme"}])",
         "levels.json: level-02: theme: missing"},
        {"no levels at all", "levels.json",
         R"([{"op": "replace", "path": "/levels", "value": []}])",
         "levels.json: levels: must be a list of at least one level"},
        {"a chapter that wraps to 1 in 32 bits", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/chapter", "value": 4294967297}])",
         "levels.json: level-02: chapter: 4294967297 is beyond the whole numbers the game can "
         "hold"},
        {"slots at the top of 64 bits", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/slots", "value": 18446744073709551615}])",
         "levels.json: level-01: slots: 18446744073709551615 is beyond the whole numbers the "
         "game can hold"},
        {"slots far below 32 bits", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/slots", "value": -4294967295}])",
         "levels.json: level-01: slots: -4294967295 is beyond the whole numbers the game can "
         "hold"},
        {"a level named like a picture of an earlier level", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/name", "value": "pig"}])",
         "levels.json: pig: name: \"pig\" is also a picture of level-01; a level's saved name "
         "and a picture's name share the saved progress, so they must differ"},
        {"a level named like a picture of a later level", "levels.json",
         R"([{"op": "replace", "path": "/levels/0/name", "value": "cat"}])",
         "levels.json: cat: name: \"cat\" is also a picture of level-02; a level's saved name "
         "and a picture's name share the saved progress, so they must differ"},
        {"a long name is shortened, not repeated whole", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/name",
              "value": "LEVEL-THAT-GOES-ON-AND-ON-AND-ON-AND-ON-AND-ON-AND-ON-AND-ON-AND-ON"}])",
         "levels.json: levels[1]: name: \"LEVEL-THAT-GOES-ON-AND-ON-AND-ON-AND-ON-AND-ON-AND-ON-"
         "AND...\" may hold only lowercase letters, digits and '-': it is the level's key in "
         "the saved progress"},
        {"a theme that is a list", "levels.json",
         R"([{"op": "replace", "path": "/levels/1/theme", "value": [[[1, 2], [3]], {"a": [4]}]}])",
         "levels.json: level-02: theme: must be a text that is not empty, not a list"},
    });
}

// Messages name the level and then the path within its layout, such as phone.destinations[2]. When
// two rectangles overlap, the later one is named first and the earlier one as what it overlaps.
// Renaming level-02 to level-09 breaks two rules at once, an unknown name and a level without
// layouts, and the unknown name is the one reported.
TEST(LevelCatalog, RefusesABrokenLayoutsFileWithOneMessageNamingTheLevelAndTheField) {
    // Most rows miss a limit by a little. At y = 118 the top edge is 193, above the 188 allowed
    // under the return button. At x = 480 the right edge is 555, inside the wide limit of 596 but
    // outside the phone's 500; at 440 it is 515, still outside. At x = 345 it is 420, on the
    // tablet board but past 414.67. The slot at y = -225 ends at -300, which is allowed, but its
    // tray ends at -318, below the limit of -308.
    ExpectRefused({
        {"a level without layouts", "layouts.json", R"([{"op": "remove", "path": "/levels/1"}])",
         "layouts.json: level-02: has no layouts; run tandora_layout to make them "
         "(tools/layout)"},
        {"layouts of a level that does not exist", "layouts.json",
         R"([{"op": "replace", "path": "/levels/1/name", "value": "level-09"}])",
         "layouts.json: level-09: name: no level of levels.json has this name; remove these "
         "layouts or rename them after their level"},
        {"layouts named on two lines", "layouts.json",
         R"([{"op": "replace", "path": "/levels/1/name", "value": "level-09\nlevel-10"}])",
         "layouts.json: level-09?level-10: name: no level of levels.json has this name; remove "
         "these layouts or rename them after their level"},
        {"one level's layouts twice", "layouts.json",
         R"([{"op": "copy", "from": "/levels/0", "path": "/levels/-"}])",
         "layouts.json: level-01: name: has layouts twice; keep one"},
        {"a level without its phone layout", "layouts.json",
         R"([{"op": "remove", "path": "/levels/0/phone"}])",
         "layouts.json: level-01: phone: missing: every level needs a tablet, phone and wide "
         "layout"},
        {"fewer silhouettes than pictures", "layouts.json",
         R"([{"op": "remove", "path": "/levels/0/wide/destinations/2"}])",
         "layouts.json: level-01: wide.destinations: 2 rectangles but the level's pictures are "
         "3"},
        {"more slots than the level has", "layouts.json",
         R"([{"op": "add", "path": "/levels/1/tablet/sources/-",
              "value": {"x": 200, "y": -210, "w": 150, "h": 150}}])",
         "layouts.json: level-02: tablet.sources: 2 rectangles but the level's slots are 1"},
        {"a silhouette over another", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/phone/destinations/2/x", "value": 100}])",
         "layouts.json: level-01: phone.destinations[2]: overlaps destinations[1]"},
        {"a silhouette over a slot", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/destinations/1/y", "value": -150}])",
         "layouts.json: level-01: tablet.destinations[1]: overlaps sources[1]"},
        {"a silhouette under the return button", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/destinations/0",
              "value": {"x": -320, "y": 200, "w": 150, "h": 150}}])",
         "layouts.json: level-01: tablet.destinations[0]: overlaps the return button in the "
         "top-left corner of the narrowest tablet board (853.333 x 640, aspect 1.33333) or "
         "comes within 12 units of it"},
        {"a silhouette too close to the return button", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/destinations/0",
              "value": {"x": -300, "y": 118, "w": 150, "h": 150}}])",
         "layouts.json: level-01: tablet.destinations[0]: overlaps the return button in the "
         "top-left corner of the narrowest tablet board (853.333 x 640, aspect 1.33333) or "
         "comes within 12 units of it"},
        {"a silhouette that fits the narrowest wide board but not the narrowest phone's",
         "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/phone/destinations/2/x", "value": 480},
             {"op": "replace", "path": "/levels/0/wide/destinations/2/x", "value": 480}])",
         "layouts.json: level-01: phone.destinations[2]: reaches outside the narrowest phone "
         "board (1024 x 640, aspect 1.6) or within 12 units of its edge"},
        {"a silhouette that fits a 16:9 phone but not a 16:10 one", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/phone/destinations/2/x", "value": 440}])",
         "layouts.json: level-01: phone.destinations[2]: reaches outside the narrowest phone "
         "board (1024 x 640, aspect 1.6) or within 12 units of its edge"},
        {"a silhouette only a whisker from the tablet's edge", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/destinations/2/x", "value": 345}])",
         "layouts.json: level-01: tablet.destinations[2]: reaches outside the narrowest tablet "
         "board (853.333 x 640, aspect 1.33333) or within 12 units of its edge"},
        {"a silhouette too narrow for a finger", "layouts.json",
         R"([{"op": "replace", "path": "/levels/1/phone/destinations/0/w", "value": 99}])",
         "layouts.json: level-02: phone.destinations[0]: 99 x 150 is too small for a child's "
         "finger; make its shorter side at least 100"},
        {"a slot smaller than the biggest silhouette", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/wide/sources/0",
              "value": {"x": -200, "y": -210, "w": 140, "h": 140}}])",
         "layouts.json: level-01: wide.sources[0]: 140 x 140 cannot hold the biggest silhouette "
         "(150 x 150); a slot takes the size of the picture dealt to it"},
        {"two slots over each other", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/sources/1/x", "value": -100}])",
         "layouts.json: level-01: tablet.sources[1]: overlaps sources[0]"},
        {"a slot under the return button", "layouts.json",
         R"([{"op": "replace", "path": "/levels/1/tablet/sources/0",
              "value": {"x": -320, "y": 200, "w": 150, "h": 150}}])",
         "layouts.json: level-02: tablet.sources[0]: overlaps the return button in the "
         "top-left corner of the narrowest tablet board (853.333 x 640, aspect 1.33333) or "
         "comes within 12 units of it"},
        {"a slot below the board", "layouts.json",
         R"([{"op": "replace", "path": "/levels/1/wide/sources/0/y", "value": -260}])",
         "layouts.json: level-02: wide.sources[0]: reaches outside the narrowest wide board "
         "(1216 x 640, aspect 1.9) or within 12 units of its edge"},
        {"a slot on the board whose tray reaches its edge", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/sources/1/y", "value": -225}])",
         "layouts.json: level-01: tablet.sources (their tray, 18 units around them): reaches "
         "outside the narrowest tablet board (853.333 x 640, aspect 1.33333) or within 12 units "
         "of its edge"},
        {"a rectangle without a width", "layouts.json",
         R"([{"op": "remove", "path": "/levels/0/tablet/sources/0/w"}])",
         "layouts.json: level-01: tablet.sources[0].w: must be a number"},
        {"a rectangle of negative height", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/destinations/2/h", "value": -150}])",
         "layouts.json: level-01: tablet.destinations[2].h: must be above 0, not -150"},
        {"a width beyond the range of a float", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/sources/0/w", "value": 1e39}])",
         "layouts.json: level-01: tablet.sources[0].w: 1e+39 is out of range"},
        {"a rectangle that is an object of lists", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/sources/0", "value": [{"x": [[]]}]}])",
         "layouts.json: level-01: tablet.sources[0]: must be a rectangle {\"x\", \"y\", "
         "\"w\", \"h\"}, not a list"},
        {"silhouettes named out of the level's order", "layouts.json",
         R"([{"op": "replace", "path": "/levels/0/tablet/destinations/1/picture",
              "value": "cow"}])",
         "layouts.json: level-01: tablet.destinations[1].picture: \"cow\" but the level's "
         "picture in this place is \"pig\"; silhouettes follow the level's pictures in order"},
    });
}

// Returns an empty string when times is zero or negative. The tests use it to build input nested
// far deeper than the loader accepts.
std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Covers problems met before the rules of the game apply: a missing file, bad syntax, numbers too
// large for a double and excessive nesting. The path in the last two messages ends at the 17th
// open list or object, the first past the limit of 16. For the theme these are the file's object,
// the levels list, the level, the theme list and 13 lists inside it, hence [0] thirteen times.
TEST(LevelCatalog, NamesTheFileThatIsMissingOrNotJson) {
    struct Case {
        const char* file;
        std::optional<std::string> text;  // nothing: the file is missing
        std::string message;
    };
    const Case cases[] = {
        {"levels.json", std::nullopt,
         "levels.json: cannot be read; the game's content folder is incomplete"},
        {"layouts.json", std::nullopt,
         "layouts.json: cannot be read; the game's content folder is incomplete"},
        {"layouts.json", "{\"levels\": [\n  {\"name\": \"level-01\",}\n]}",
         "layouts.json: not valid JSON: parse error at line 2, column 23: syntax error "
         "while "
         "parsing object key - unexpected '}'; expected string literal"},
        // Numbers beyond a double stop the parse; the message still names the level and field.
        {"levels.json", R"({"levels": [{"name": "level-01", "chapter": 1e400}]})",
         "levels.json: levels[0]: chapter: the number 1e400 is out of range"},
        {"layouts.json",
         R"({"levels": [{"name": "level-01", "tablet": {"sources": [{}, {"x": -1e400}]}}]})",
         "layouts.json: levels[0]: tablet.sources[1].x: the number -1e400 is out of range"},
        {"levels.json", R"({"chapter": 1e999})",
         "levels.json: chapter: the number 1e999 is out of range"},
        // A hundred thousand lists deep: refused while parsing, without a dump of the value.
        {"levels.json",
         R"({"levels": [{"name": "level-01", "theme": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}]}",
         "levels.json: levels[0]: theme[0][0][0][0][0][0][0][0][0][0][0][0][0]: lists and objects "
         "nest more than 16 deep; a content file holds only a few levels of them"},
        {"layouts.json", Repeated(R"({"a": )", 100000),
         "layouts.json: a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a: lists and objects nest more than 16 "
         "deep; a content file holds only a few levels of them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir directory;
        // Both files are written in full first, so the other file stays valid and the one named by
        // the case is the only problem.
        WriteContent(directory.path(), FixtureLevels(), FixtureLayouts());
        if (c.text) {
            // Opening the file again for writing empties it, so nothing of the fixture's text is
            // left behind the new one.
            WriteText(directory.path() / c.file, *c.text);
        } else {
            std::filesystem::remove(directory.path() / c.file);
        }
        EXPECT_EQ(LoadMessage(directory.path()),
                  directory.path().generic_string() + "/" + c.message);
    }
}

// The reported path would hold 16 keys of 1000 letters if it were written out, so this checks that
// the path is cut as well as the values.
TEST(LevelCatalog, ADeepFileOfLongNamesGivesOneShortLine) {
    test::TempDir directory;
    WriteContent(directory.path(), FixtureLevels(), FixtureLayouts());
    // The objects are never closed, so the text is not valid JSON either. The nesting is reported
    // because its limit is reached long before the end of the text.
    WriteText(directory.path() / "levels.json",
              Repeated("{\"" + std::string(1000, 'k') + "\": ", 1000));

    const std::string message = LoadMessage(directory.path());
    const std::string folder = directory.path().generic_string();
    EXPECT_EQ(message.rfind(folder + "/levels.json: kkk", 0), 0u) << message;
    // The dots come directly before the colon: the path is shortened, and the reason after it
    // stays whole.
    EXPECT_NE(message.find("...: lists and objects nest more than 16 deep"), std::string::npos)
        << message;
    // The folder's length is left out of the limit, because it depends on where the system keeps
    // temporary files.
    EXPECT_LE(message.size(), folder.size() + 250) << message;
}

// Load does not look for picture files, so the catalog loads here although one is absent. The
// files are checked by a separate call that is given the pictures folder.
TEST(LevelCatalog, RefusesAPictureWithoutItsFile) {
    test::TempDir directory;
    WriteContent(directory.path(), FixtureLevels(), FixtureLayouts());
    const std::filesystem::path pictures = directory.path() / "pictures";
    std::filesystem::create_directory(pictures);
    // Every picture of the fixture except "cat", the last one, so the check has to pass over four
    // good files before it stops.
    for (const char* picture : {"cow", "pig", "rooster", "dog"}) {
        WriteText(pictures / (std::string(picture) + ".svg"), "<svg/>");
    }
    std::filesystem::create_directory(pictures / "cat.svg");  // a folder is no picture
    const LevelCatalog catalog = LevelCatalog::Load(directory.path());

    try {
        // The catalog must remember the folder it was loaded from, since the message begins with
        // the path of levels.json and not with that of the pictures.
        catalog.CheckPictureFiles(pictures);
        // Reached only when the call above does not throw; without it, a check that accepts
        // everything would pass this test.
        ADD_FAILURE() << "a picture without its file passed";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()),
                  directory.path().generic_string() + "/levels.json: level-02: pictures[1]: " +
                      "\"cat\" has no picture file cat.svg in " + pictures.generic_string() +
                      "; the level would show an empty slot");
    }
    // The folder has to go first, because a file cannot be created under a name that a folder
    // holds. The same catalog then passes, so the disk is looked at again on each call.
    std::filesystem::remove(pictures / "cat.svg");
    WriteText(pictures / "cat.svg", "<svg/>");
    EXPECT_NO_THROW(catalog.CheckPictureFiles(pictures));
}

// As with the picture files, the number of places is no part of Load; the caller passes in how
// many the map has.
TEST(LevelCatalog, RefusesMoreLevelsThanTheMapHasPlacesFor) {
    test::TempDir directory;
    WriteContent(directory.path(), FixtureLevels(), FixtureLayouts());
    const LevelCatalog catalog = LevelCatalog::Load(directory.path());

    // As many places as levels is enough; one fewer is refused below.
    EXPECT_NO_THROW(catalog.CheckMapPlaces(2));
    try {
        catalog.CheckMapPlaces(1);
        ADD_FAILURE() << "two levels on a map of one place passed";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()),
                  directory.path().generic_string() +
                      "/levels.json: levels: 2 levels but the map has places for 1; move the "
                      "extra levels to a later version or add level spots to map.json");
    }
}

// --- The shipped content

// Loading is the whole check here: a broken rule fails with the loader's own message.
TEST(ShippedContent, LoadsAndKeepsEveryRuleOfEveryLevelOnAllThreeBoards) {
    // Comparing with "loaded" makes a failure print the loader's message, which names the level
    // and the field.
    EXPECT_EQ(LoadMessage(SourceDirectory / "content"), "loaded");
}

// These are facts about this particular content, not rules of the loader, so adding or regrouping
// levels means changing the numbers here.
TEST(ShippedContent, IsTwentyLevelsInFiveChaptersOfFourThatGrowFromThreePicturesToTen) {
    const LevelCatalog catalog = LoadShipped();
    // Stops the test when the count is wrong, including the empty catalog left by a failed load,
    // because front() and back() below need levels to exist.
    ASSERT_EQ(catalog.levels.size(), 20u);
    // Both start at zero so that the first level passes the comparison with the one before it.
    std::size_t previousPictures = 0;
    int previousSlots = 0;
    for (std::size_t i = 0; i < catalog.levels.size(); ++i) {
        const LevelData& level = catalog.levels[i];
        char name[32];
        // Numbers are padded to two digits, from level-01 for index 0 to level-20 for index 19.
        std::snprintf(name, sizeof name, "level-%02d", static_cast<int>(i) + 1);
        EXPECT_EQ(level.name, name);
        // Integer division groups the levels by four: indices 0 to 3 give chapter 1, and 19 / 4 =
        // 4 gives chapter 5.
        EXPECT_EQ(level.chapter, static_cast<int>(i / 4) + 1) << level.name;
        // Equal counts are allowed, so the number of pictures may stay the same from one level to
        // the next but may not drop.
        EXPECT_GE(level.pictures.size(), previousPictures) << level.name << " has fewer pictures";
        EXPECT_GE(level.slotCount, previousSlots) << level.name << " has fewer slots";
        EXPECT_TRUE(level.slotCount == 3 || level.slotCount == 4) << level.name;
        previousPictures = level.pictures.size();
        previousSlots = level.slotCount;
    }
    EXPECT_EQ(catalog.levels.front().pictures.size(), 3u);
    // The final level is given a range of 8 to 10 pictures, while the first must have exactly 3.
    EXPECT_GE(catalog.levels.back().pictures.size(), 8u);
    EXPECT_LE(catalog.levels.back().pictures.size(), 10u);
    EXPECT_EQ(catalog.levels.back().slotCount, 4);

    const std::vector<std::string> collection = catalog.CollectionPictures();
    EXPECT_GE(collection.size(), 110u);
    EXPECT_LE(collection.size(), 130u);
    // A set drops repeats, so equal sizes mean that no picture occurs twice in the collection.
    EXPECT_EQ(std::set<std::string>(collection.begin(), collection.end()).size(),
              collection.size());
    // Taking the first three is within bounds: there are 20 levels, and the loader refuses a level
    // without pictures. It shows that the collection opens with the first level.
    EXPECT_EQ(std::vector<std::string>(collection.begin(), collection.begin() + 3),
              catalog.levels.front().pictures);
}

// Relative luminance as defined for sRGB: each channel, from 0 to 1, is made linear and then
// weighted, green most and blue least. The weights add up to 1, so black gives 0 and white gives
// 1. The colour #FDE4A0 gives about 0.79.
double Luminance(const engine::Color& color) {
    auto linear = [](double c) {
        // The sRGB curve has a straight part near black and a power curve above it; using the
        // power curve alone would give wrong values for very dark channels.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

// After a failed load the loop has nothing to go through, but the test still fails, because
// LoadShipped has already recorded the error.
TEST(ShippedContent, ColoursAreLightUnderDarkSilhouettesAndNeighboursDiffer) {
    const LevelCatalog catalog = LoadShipped();
    for (std::size_t i = 0; i < catalog.levels.size(); ++i) {
        const LevelData& level = catalog.levels[i];
        EXPECT_GE(Luminance(level.color), 0.6) << level.name << " is too dark for silhouettes";
        // The first level has no level before it to be compared with.
        if (i > 0) {
            const engine::Color& before = catalog.levels[i - 1].color;
            // Straight-line distance between the stored channel values, without making them
            // linear. The limit of 0.12 is about 31 steps of 255 when just one channel differs;
            // smaller differences in several channels add up to the same.
            const double distance = std::sqrt(std::pow(level.color.r - before.r, 2) +
                                              std::pow(level.color.g - before.g, 2) +
                                              std::pow(level.color.b - before.b, 2));
            EXPECT_GE(distance, 0.12) << level.name << " looks like the level before it";
        }
    }
}

// Compares the content with an installed picture package, whose root the build has to pass in as a
// macro. It looks only for the files by name and does not open them.
TEST(ShippedContent, EveryPictureIsAFlatPictureOfThePinnedPackage) {
    const std::filesystem::path pictures =
        std::filesystem::path(TANDORA_PICTURE_PACKAGE) / "icons" / "flat";
    // A machine without the package skips the test and does not fail it. The skip also leaves the
    // test at once, so the loop below does not report every picture as absent.
    if (!std::filesystem::is_directory(pictures)) {
        GTEST_SKIP() << pictures << " is not installed; scripts/setup installs it";
    }
    for (const std::string& picture : LoadShipped().CollectionPictures()) {
        // Each picture is checked even after one fails, so a single run lists all the names that
        // have no file.
        EXPECT_TRUE(std::filesystem::is_regular_file(pictures / (picture + ".svg"))) << picture;
    }
}

}  // namespace
