#include "scenes/GameContent.h"

namespace {

// A picture the game shows that is not a level's: its file must be in the assets too.
void CheckPictureFile(const std::filesystem::path& pictures, const std::string& picture,
                      const std::string& neededBy) {
    const std::filesystem::path file = pictures / (picture + ".svg");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ContentError(file.generic_string() + ": missing: " + neededBy +
                           " needs it; the assets folder is incomplete");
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
    content.pictures = catalog.CollectionPictures();
    content.levels = std::move(catalog.levels);
    try {
        content.animations = engine::AnimationLibrary::Load(contentDirectory / "animations.json");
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
