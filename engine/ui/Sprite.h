// A picture asset, named by its file in the game's content (an SVG or a PNG). The renderer
// loads it on first use, rasterising vector pictures at the size they appear.
#pragma once

#include <string>

namespace engine {

struct Sprite {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
