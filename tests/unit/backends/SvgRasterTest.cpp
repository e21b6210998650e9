// The game paints its own pictures without the SVG library: every shipped picture must be
// painted by the game's code, and must look as the library draws it at every size the renderer
// asks for, square or stretched. Both are compared premultiplied, so that the colour carried by
// nearly transparent edge pixels does not count for more than the pixel shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SvgPicture.h"
#include "support/ShippedPictures.h"

namespace {

std::uint32_t Premultiplied(std::uint32_t pixel, int shift) {
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t channel = (pixel >> shift) & 0xFF;
    return shift == 24 ? alpha : (channel * alpha + 127) / 255;
}

// How far one raster is from another, channel by channel, premultiplied.
struct Difference {
    static constexpr int Near = 4;  // levels
    static constexpr int Far = 40;  // levels

    long long channels = 0;
    long long apart = 0;  // channels more than Near levels apart
    int largest = 0;      // the largest channel difference but for the pixels Far apart
    int farPixels = 0;    // pixels with a channel more than Far levels apart

    void Add(const Difference& other) {
        channels += other.channels;
        apart += other.apart;
        largest = std::max(largest, other.largest);
        farPixels = std::max(farPixels, other.farPixels);
    }
    double share() const { return channels > 0 ? static_cast<double>(apart) / channels : 0; }
};

Difference Compare(SDL_Surface& a, SDL_Surface& b) {
    Difference difference;
    auto row = [](SDL_Surface& surface, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(surface.pixels) +
                                                      y * surface.pitch);
    };
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            int pixel = 0;
            for (const int shift : {0, 8, 16, 24}) {
                const int d = std::abs(static_cast<int>(Premultiplied(row(a, y)[x], shift)) -
                                       static_cast<int>(Premultiplied(row(b, y)[x], shift)));
                pixel = std::max(pixel, d);
                difference.apart += d > Difference::Near;
                ++difference.channels;
            }
            if (pixel > Difference::Far) {
                ++difference.farPixels;
            } else {
                difference.largest = std::max(difference.largest, pixel);
            }
        }
    }
    return difference;
}

// Measured over the 153 shipped pictures: cairo counts coverage a little differently along
// long shallow edges and where curves are cut into lines (up to 22 levels at an edge pixel);
// at 512 px it leaves one pixel of the tennis racket's net empty inside the net. A shifted
// picture, a curve bent the wrong way or a hole filled differs by far more than these.
TEST(SvgRaster, EveryShippedPictureIsPaintedByTheGameAsTheSvgLibraryDrawsItAtEverySize) {
    const std::vector<std::filesystem::path> pictures = test::ShippedPictures();
    ASSERT_GT(pictures.size(), 100u);
    struct Size {
        glm::ivec2 size;
        const char* why;
        double pictureShare;  // of one picture's channels more than Near apart, at most
        double allShare;      // of all pictures' channels
    };
    const Size sizes[] = {
        {{16, 16}, "an icon", 0.025, 0.0015},
        {{23, 23}, "a small odd size", 0.025, 0.002},
        {{96, 96}, "a slot's picture", 0.01, 0.001},
        {{512, 512}, "the biggest a board shows", 0.0025, 0.0005},
        {{150, 97}, "stretched wide", 0.006, 0.0006},
        {{61, 140}, "stretched tall", 0.006, 0.0006},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.why);
        Difference all;
        for (const std::filesystem::path& file : pictures) {
            SCOPED_TRACE(file.filename().string());
            std::string error;
            const auto own = sdl::SvgPicture::Load(file, error);
            ASSERT_TRUE(own) << error;
            ASSERT_FALSE(own->drawnByTheLibrary()) << "needs the SVG library";
            const auto library =
                sdl::SvgPicture::Load(file, error, sdl::SvgPicture::Drawer::SVG_LIBRARY);
            ASSERT_TRUE(library) << error;
            EXPECT_EQ(own->naturalSize(), library->naturalSize());
            const sdl::SurfacePtr painted = own->Rasterise(size.size, error);
            ASSERT_TRUE(painted) << error;
            const sdl::SurfacePtr drawn = library->Rasterise(size.size, error);
            ASSERT_TRUE(drawn) << error;
            ASSERT_EQ(painted->w, drawn->w);
            ASSERT_EQ(painted->h, drawn->h);
            const Difference difference = Compare(*painted, *drawn);
            EXPECT_LE(difference.farPixels, 1);
            EXPECT_LE(difference.largest, 32);
            EXPECT_LE(difference.share(), size.pictureShare);
            all.Add(difference);
        }
        EXPECT_LE(all.share(), size.allShare);
        std::printf("%dx%d (%s): largest %d, %.3f%% of channels more than %d apart\n", size.size.x,
                    size.size.y, size.why, all.largest, 100 * all.share(), Difference::Near);
    }
}

}  // namespace
