/*
 * Loads the game's content from the asset folder and checks that its parts fit together before
 * handing it out. Levels and map come first, then the picture files they and the interface need,
 * then the animations, and the settings last. The checks made here throw ContentError at the first
 * problem, so the caller gets either a complete GameContent or an exception.
 */
#include "scenes/GameContent.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ContentText.h"

namespace {

// A picture the game shows that is not a level's: its file must be in the assets too.
void CheckPictureFile(const std::filesystem::path& pictures, const std::string& picture,
                      const std::string& neededBy) {
    const std::filesystem::path file = pictures / (picture + ".svg");
    // With an error code the query does not throw: a path that cannot be examined counts as
    // missing and ends in the same ContentError.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ContentError(file.generic_string() + ": missing: " + neededBy +
                           " needs it; the assets folder is incomplete");
    }
}

// The game's settings: a support address that looks like one, and a web page or nothing.
void LoadSettings(const std::filesystem::path& file, GameContent& content) {
    const std::string where = file.generic_string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(where + ": cannot be read; the game's content folder is incomplete");
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(where + ": not valid JSON: " + engine::ContentText::JsonError(error));
    }
    // Without this test a valid file holding, say, a list would be reported as lacking its first
    // key.
    if (!json.is_object()) {
        throw ContentError(where + ": must be an object with the game's settings");
    }
    // An empty text passes here; each setting decides below whether it accepts one.
    const auto text = [&](const char* key) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_string()) {
            throw ContentError(where + ": " + key + ": missing, or not a text");
        }
        return found->get<std::string>();
    };
    content.supportAddress = text("support_address");
    const auto at = content.supportAddress.find('@');
    // Rejects an @ that comes first, is absent, comes last or appears twice. The test for an
    // absent one must stay ahead of the sums with its position, which would wrap round to 0.
    if (at == 0 || at == std::string::npos || at + 1 == content.supportAddress.size() ||
        content.supportAddress.find('@', at + 1) != std::string::npos) {
        throw ContentError(where + ": support_address: must be one mail address (name@domain)");
    }
    content.projectPage = text("project_page");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test, and a case-sensitive one.
    if (!content.projectPage.empty() && content.projectPage.rfind("https://", 0) != 0) {
        throw ContentError(where +
                           ": project_page: must be an https:// address, or empty to hide the "
                           "rate button");
    }
}

}  // namespace

GameContent GameContent::Load(const std::filesystem::path& assetDirectory) {
    const std::filesystem::path contentDirectory = assetDirectory / "content";
    const std::filesystem::path pictures = assetDirectory / "pictures";
    LevelCatalog catalog = LevelCatalog::Load(contentDirectory);
    catalog.CheckPictureFiles(pictures);
    GameContent content;
    content.map = MapData::Load(contentDirectory);
    catalog.CheckMapPlaces(content.map.spotCount());
    for (const char* icon : InterfaceIcons) {
        CheckPictureFile(pictures, icon, "a button of the game");
    }
    for (const std::string& decoration : content.map.Pictures()) {
        CheckPictureFile(pictures, decoration, "a decoration of map.json");
    }
    // The pictures must be collected before the next line moves the levels out of the catalog.
    content.pictures = catalog.CollectionPictures();
    content.levels = std::move(catalog.levels);
    try {
        content.animations = engine::AnimationLibrary::Load(contentDirectory / "animations.json");
    } catch (const engine::AnimationDataError& error) {
        // Rethrown as ContentError so that callers have one type to catch for broken content.
        throw ContentError(error.what());
    }
    // The machines are looked up by name, and the collection's cell hands its result to the
    // animator untested, so a missing one has to stop the loading here.
    for (const char* machine : {"level-button", "menu-bar", "collection-cell"}) {
        if (!content.animations.machine(machine)) {
            throw ContentError(std::string("animations.json: machines: ") + machine +
                               ": missing; the map's buttons and the collection's cells play it");
        }
    }
    LoadSettings(contentDirectory / "game.json", content);
    return content;
}
