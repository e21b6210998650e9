#include "scenes/GameContent.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ContentText.h"

namespace {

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
    if (!json.is_object()) {
        throw ContentError(where + ": must be an object with the game's settings");
    }
    const auto text = [&](const char* key) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_string()) {
            throw ContentError(where + ": " + key + ": missing, or not a text");
        }
        return found->get<std::string>();
    };
    content.supportAddress = text("support_address");
    const auto at = content.supportAddress.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == content.supportAddress.size() ||
        content.supportAddress.find('@', at + 1) != std::string::npos) {
        throw ContentError(where + ": support_address: must be one mail address (name@domain)");
    }
    content.projectPage = text("project_page");
    if (!content.projectPage.empty() && content.projectPage.rfind("https://", 0) != 0) {
        throw ContentError(where +
                           ": project_page: must be an https:// address, or empty to hide the "
                           "rate button");
    }
}

}  // namespace

GameContent GameContent::Load(const std::filesystem::path& assetDirectory) {
    LevelCatalog catalog = LevelCatalog::Load(assetDirectory / "content");
    GameContent content;
    content.pictures = catalog.CollectionPictures();
    content.levels = std::move(catalog.levels);
    content.map = MapData::Load(assetDirectory / "content");
    try {
        content.animations =
            engine::AnimationLibrary::Load(assetDirectory / "content" / "animations.json");
    } catch (const engine::AnimationDataError& error) {
        throw ContentError(error.what());
    }
    for (const char* machine : {"level-button", "menu-bar"}) {
        if (!content.animations.machine(machine)) {
            throw ContentError(std::string("animations.json: machines: ") + machine +
                               ": missing; the map's buttons play it");
        }
    }
    LoadSettings(assetDirectory / "content" / "game.json", content);
    return content;
}
