#include "scenes/GameContent.h"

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
    return content;
}
