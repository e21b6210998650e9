#include "engine/ui/SoftShadow.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One box pass over `count` values `stride` apart, starting at `first`: each becomes the mean of
// the 2 × radius + 1 values around it, those beyond the ends counting as nothing. `line` is
// scratch of `count` values.
void BoxLine(std::vector<float>& values, std::size_t first, std::size_t stride, int count,
             int radius, std::vector<float>& line) {
    for (int i = 0; i < count; ++i) {
        line[i] = values[first + i * stride];
    }
    const float width = static_cast<float>(2 * radius + 1);
    float sum = 0;
    for (int i = 0; i < std::min(radius, count); ++i) {
        sum += line[i];
    }
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) {
            sum += line[i + radius];
        }
        if (i - radius - 1 >= 0) {
            sum -= line[i - radius - 1];
        }
        values[first + i * stride] = sum / width;
    }
}

}  // namespace

int SoftShadow::BlurRadius(glm::ivec2 pictureSize) {
    const int longest = std::max(pictureSize.x, pictureSize.y);
    return std::max(1, static_cast<int>(std::lround(longest * BlurFraction)));
}

void SoftShadow::BoxBlur(AlphaMask& mask, int radius) {
    Scratch scratch;
    BoxBlur(mask, radius, scratch);
}

void SoftShadow::BoxBlur(AlphaMask& mask, int radius, Scratch& scratch) {
    const int width = mask.size.x;
    const int height = mask.size.y;
    if (width <= 0 || height <= 0 || radius <= 0) {
        return;
    }
    // Kept in floats between passes, so that rounding happens once, at the end.
    std::vector<float>& values = scratch.values;
    values.assign(mask.alpha.begin(), mask.alpha.end());
    std::vector<float>& line = scratch.line;
    line.resize(static_cast<std::size_t>(std::max(width, height)));
    for (int pass = 0; pass < Passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            BoxLine(values, static_cast<std::size_t>(y) * width, 1, width, radius, line);
        }
    }
    for (int pass = 0; pass < Passes; ++pass) {
        for (int x = 0; x < width; ++x) {
            BoxLine(values, x, width, height, radius, line);
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        mask.alpha[i] = static_cast<std::uint8_t>(std::clamp(std::lround(values[i]), 0l, 255l));
    }
}

AlphaMask SoftShadow::Blur(const AlphaMask& picture) {
    AlphaMask mask;
    Scratch scratch;
    Blur(picture, mask, scratch);
    return mask;
}

void SoftShadow::Blur(const AlphaMask& picture, AlphaMask& into, Scratch& scratch) {
    const int padding = Padding(picture.size);
    into.size = picture.size + 2 * padding;
    into.alpha.assign(static_cast<std::size_t>(into.size.x) * into.size.y, 0);
    for (int y = 0; y < picture.size.y; ++y) {
        std::copy_n(
            picture.alpha.begin() + static_cast<std::ptrdiff_t>(y) * picture.size.x, picture.size.x,
            into.alpha.begin() + static_cast<std::ptrdiff_t>(y + padding) * into.size.x + padding);
    }
    BoxBlur(into, BlurRadius(picture.size), scratch);
}

}  // namespace engine
