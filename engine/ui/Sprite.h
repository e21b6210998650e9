// A picture asset, named by its file in the game's content (an SVG or a PNG). The renderer
// loads it on first use, rasterising vector pictures at the size they appear. A sprite may ask
// for an effect of the picture instead of the picture itself (its soft shadow); the effect is
// part of the sprite's identity, so the picture and its shadow are cached side by side.
#pragma once

#include <string>

namespace engine {

enum class SpriteEffect {
    NONE,
    // The picture's shape blurred into a soft white mask (see SoftShadow), to be tinted dark.
    SHADOW,
};

struct Sprite {
    std::string name;
    SpriteEffect effect = SpriteEffect::NONE;

    // The same picture as its soft shadow.
    Sprite Shadow() const { return {name, SpriteEffect::SHADOW}; }

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
