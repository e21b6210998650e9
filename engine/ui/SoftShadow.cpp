#include "engine/ui/SoftShadow.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rows blurred at once: turned into the columns of a band this wide, they go through the same
// pass as the columns (a row's running sum alone waits on every addition before it).
constexpr std::size_t BandRows = 32;

// Passes box passes down every column of a `width` x `height` plane at once, in place: each
// value becomes the mean of the 2 x radius + 1 values around it in its column, those beyond the
// ends counting as nothing. The columns' running sums go along the rows together, so that
// memory is read in its order, and each column adds and takes away its values in the order a
// running sum down it alone would. `sums` is scratch of `width` values, `kept` of
// (radius + 2) x `width`: the rows already overwritten that the sums have yet to take away.
void BoxColumns(float* plane, std::size_t width, int height, int radius, float* sums, float* kept) {
    const std::size_t ring = static_cast<std::size_t>(radius) + 2;
    const float boxWidth = static_cast<float>(2 * radius + 1);
    const auto row = [&](int y) { return plane + static_cast<std::size_t>(y) * width; };
    for (int pass = 0; pass < SoftShadow::Passes; ++pass) {
        std::fill_n(sums, width, 0.0f);
        for (int y = 0; y < std::min(radius, height); ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                sums[x] += row(y)[x];
            }
        }
        for (int y = 0; y < height; ++y) {
            float* at = row(y);
            std::copy_n(at, width, kept + (static_cast<std::size_t>(y) % ring) * width);
            if (y + radius < height) {
                const float* entering = row(y + radius);
                for (std::size_t x = 0; x < width; ++x) {
                    sums[x] += entering[x];
                }
            }
            if (y - radius - 1 >= 0) {
                const float* leaving =
                    kept + (static_cast<std::size_t>(y - radius - 1) % ring) * width;
                for (std::size_t x = 0; x < width; ++x) {
                    sums[x] -= leaving[x];
                }
            }
            for (std::size_t x = 0; x < width; ++x) {
                at[x] = sums[x] / boxWidth;
            }
        }
    }
}

// Rounded to the nearest level, halves away from zero, held to 0-255: std::lround's result,
// in a form the compiler does four at a time.
std::uint8_t Level(float value) {
    int whole = static_cast<int>(value);
    whole += value - static_cast<float>(whole) >= 0.5f ? 1 : 0;
    return static_cast<std::uint8_t>(std::clamp(whole, 0, 255));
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
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<float>& values = scratch.values;
    values.assign(mask.alpha.begin(), mask.alpha.end());
    const std::size_t ring = static_cast<std::size_t>(radius) + 2;
    scratch.sums.resize(std::max(w, BandRows));
    scratch.kept.resize(ring * std::max(w, BandRows));
    scratch.band.resize(w * BandRows);
    // Along the rows, a band of them at a time turned on its side; rows past the mask's end
    // make the last band's spare columns, blurred and dropped.
    float* const band = scratch.band.data();
    for (int first = 0; first < height; first += static_cast<int>(BandRows)) {
        const std::size_t rows = std::min(BandRows, static_cast<std::size_t>(height - first));
        const float* from = values.data() + static_cast<std::size_t>(first) * w;
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t x = 0; x < w; ++x) {
                band[x * BandRows + r] = from[r * w + x];
            }
        }
        BoxColumns(band, BandRows, width, radius, scratch.sums.data(), scratch.kept.data());
        float* to = values.data() + static_cast<std::size_t>(first) * w;
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t x = 0; x < w; ++x) {
                to[r * w + x] = band[x * BandRows + r];
            }
        }
    }
    BoxColumns(values.data(), w, height, radius, scratch.sums.data(), scratch.kept.data());
    for (std::size_t i = 0; i < values.size(); ++i) {
        mask.alpha[i] = Level(values[i]);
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
