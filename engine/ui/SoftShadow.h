// The soft shadow of a picture: its alpha blurred by three box passes (close to a gaussian),
// with a blur radius of BlurFraction of the picture's longest side, into a mask with Padding
// pixels around the picture's own box on every side, so that the blur is never cut off. The
// renderer makes one when a sprite asks for SpriteEffect::SHADOW, once per raster size, and
// hands it over as a white texture whose alpha is the mask; the drawing image tints it dark.
// Pure computation: no renderer, no state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// A plane of 8-bit coverage, row by row from the top.
struct AlphaMask {
    glm::ivec2 size{0, 0};
    std::vector<std::uint8_t> alpha;

    std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * size.x + x]; }
};

class SoftShadow {
public:
    // Working storage of the blur, kept by a caller that makes shadows often, so that a shadow
    // no bigger than one made before allocates nothing.
    struct Scratch {
        std::vector<float> values;
        std::vector<float> sums;
        std::vector<float> kept;
        std::vector<float> band;
    };

    // Of the picture's longest side: a soft edge that still keeps the picture's shape.
    static constexpr float BlurFraction = 0.05f;
    static constexpr int Passes = 3;

    // The box radius for a picture of `pictureSize` pixels (at least 1).
    static int BlurRadius(glm::ivec2 pictureSize);
    // The border each pass widens the shape by, over all passes: where the blur ends.
    static int Padding(glm::ivec2 pictureSize) { return Passes * BlurRadius(pictureSize); }
    // `picture` blurred at its own radius into a mask Padding bigger on every side.
    static AlphaMask Blur(const AlphaMask& picture);
    // The same into `into` (its storage reused), with `scratch` as working storage.
    static void Blur(const AlphaMask& picture, AlphaMask& into, Scratch& scratch);
    // `mask` blurred in place by Passes box passes of `radius`, along rows and then columns;
    // coverage is kept (up to rounding) as long as the mask's border leaves room for it.
    static void BoxBlur(AlphaMask& mask, int radius);
    static void BoxBlur(AlphaMask& mask, int radius, Scratch& scratch);
};

}  // namespace engine
