// The game's settings in content/game.json: its own support address and project page. A
// broken file stops the game with one line naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/GameContent.h"
#include "support/HeadlessGame.h"
#include "support/TempDir.h"

namespace {

// The shipped assets (the content folder copied, the pictures linked) with game.json replaced
// by `settings`.
std::filesystem::path ContentWith(const test::TempDir& folder, const std::string& settings) {
    const std::filesystem::path content = folder.path() / "content";
    std::filesystem::create_directories(content);
    // Copying keeps the shipped folder untouched when game.json is overwritten below.
    for (const auto& file :
         std::filesystem::directory_iterator(test::AssetDirectory() / "content")) {
        std::filesystem::copy_file(file.path(), content / file.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // caller loads the folder.
    std::ofstream(content / "game.json", std::ios::trunc) << settings;
    std::filesystem::create_directory_symlink(test::AssetDirectory() / "pictures",
                                              folder.path() / "pictures");
    return folder.path();
}

TEST(GameSettingsTest, TheShippedSettingsNameTheGamesOwnAddressAndPage) {
    const GameContent& content = test::ShippedContent();
    EXPECT_NE(content.supportAddress.find('@'), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(content.projectPage.rfind("https://", 0), 0u);
}

TEST(GameSettingsTest, ABrokenSettingsFileIsRefusedWithOneLineNamingTheField) {
    // Covers a missing field, a wrong type, a malformed address and a page of another scheme. The
    // last text is cut off before its value, so no field can be blamed and the file name is
    // expected instead.
    const struct {
        const char* settings;
        const char* field;
    } cases[] = {
        {R"({"project_page": ""})", "support_address"},
        {R"({"support_address": 7, "project_page": ""})", "support_address"},
        {R"({"support_address": "nobody", "project_page": ""})", "support_address"},
        {R"({"support_address": "a@b@c", "project_page": ""})", "support_address"},
        {R"({"support_address": "@example.org", "project_page": ""})", "support_address"},
        {R"({"support_address": "help@example.org"})", "project_page"},
        {R"({"support_address": "help@example.org", "project_page": "file:///etc"})",
         "project_page"},
        {R"({"support_address": )", "game.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // Each case needs a new folder, because creating the pictures link fails where one already
        // exists.
        const test::TempDir folder;
        try {
            GameContent::Load(ContentWith(folder, c.settings));
            // Reached only when loading succeeds. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("game.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    const test::TempDir folder;
    // An empty page is a valid setting, unlike a missing one, which the table above expects to be
    // refused.
    const GameContent hidden = GameContent::Load(
        ContentWith(folder, R"({"support_address": "help@example.org", "project_page": ""})"));
    EXPECT_TRUE(hidden.projectPage.empty()) << "no page: the rate button is hidden";
}

}  // namespace
