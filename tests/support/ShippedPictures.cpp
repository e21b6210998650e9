/*
 * Lists the .svg files directly inside the asset directory's pictures folder.
 */
#include "support/ShippedPictures.h"

#include <algorithm>

namespace test {

std::vector<std::filesystem::path> ShippedPictures() {
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(TANDORA_ASSET_DIR) / "pictures")) {
        if (entry.path().extension() == ".svg") {
            pictures.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

}  // namespace test
