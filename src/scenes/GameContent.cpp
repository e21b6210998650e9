#include "scenes/GameContent.h"

#include "scenes/Assembly.h"

GameContent GameContent::Load(const std::filesystem::path& assetDirectory) {
    LevelCatalog catalog = LevelCatalog::Load(assetDirectory / "content");
    const std::filesystem::path pictures = assetDirectory / "pictures";
    catalog.CheckPictureFiles(pictures);
    catalog.CheckMapPlaces(Assembly::MapPlaces());
    for (const char* icon : InterfaceIcons) {
        const std::filesystem::path file = pictures / (std::string(icon) + ".svg");
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            throw ContentError(file.generic_string() +
                               ": missing: the game's own buttons need it; the assets folder is "
                               "incomplete");
        }
    }
    GameContent content;
    content.pictures = catalog.CollectionPictures();
    content.levels = std::move(catalog.levels);
    return content;
}
