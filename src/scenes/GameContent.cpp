#include "scenes/GameContent.h"

GameContent GameContent::Load(const std::filesystem::path& assetDirectory) {
    LevelCatalog catalog = LevelCatalog::Load(assetDirectory / "content");
    GameContent content;
    content.pictures = catalog.CollectionPictures();
    content.levels = std::move(catalog.levels);
    return content;
}
