// A raster made ready for filtered drawing: colours in straight alpha, and every fully clear
// pixel next to a visible one given their mean colour (still clear), so that scaling a picture
// never blends its edge towards black. The spread is one pixel: colours bled into a clear pixel
// are never bled on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/SdlPtr.h"
#include "backends/sdl/SvgPicture.h"

namespace {

constexpr int Side = 7;

struct Pixel {
    int x;
    int y;
    std::uint32_t argb;
};

struct Case {
    const char* name;
    bool premultiplied;
    std::vector<Pixel> visible;  // on a clear (all zero) surface
    std::vector<Pixel> expected;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::uint32_t& At(SDL_Surface& surface, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                            y * surface.pitch)[x];
}

class PrepareForFilteringTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrepareForFilteringTest, ClearPixelsNextToVisibleOnesTakeTheirColourAndStayClear) {
    const Case& c = GetParam();
    sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            At(*surface, x, y) = 0;
        }
    }
    for (const Pixel& p : c.visible) {
        At(*surface, p.x, p.y) = p.argb;
    }
    sdl::PrepareForFiltering(*surface, c.premultiplied);
    for (const Pixel& p : c.expected) {
        EXPECT_EQ(At(*surface, p.x, p.y), p.argb) << std::hex << "at " << p.x << ", " << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rasters, PrepareForFilteringTest,
    ::testing::Values(
        // One opaque red pixel in the middle: its ring takes red, the ring beyond stays black.
        Case{"onePixel",
             false,
             {{3, 3, 0xFFFF0000}},
             {{3, 3, 0xFFFF0000},
              {2, 2, 0x00FF0000},
              {4, 3, 0x00FF0000},
              {3, 4, 0x00FF0000},
              {1, 3, 0x00000000},
              {5, 5, 0x00000000},
              {3, 1, 0x00000000}}},
        // Red and blue two apart: the pixel between them is their mean; the pixels beside
        // them only see one of them, however the scan reached them.
        Case{"twoColours",
             false,
             {{2, 3, 0xFFFF0000}, {4, 3, 0xFF0000FF}},
             {{3, 3, 0x007F007F},
              {3, 2, 0x007F007F},
              {1, 3, 0x00FF0000},
              {5, 3, 0x000000FF},
              {0, 3, 0x00000000},
              {6, 3, 0x00000000}}},
        // Half-covered white, premultiplied: straight white again, and bled as white.
        Case{"premultiplied",
             true,
             {{3, 3, 0x80808080}},
             {{3, 3, 0x80FFFFFF}, {2, 3, 0x00FFFFFF}, {1, 3, 0x00000000}}},
        // A corner pixel reaches into the row below it and up to the surface's edge, and a
        // visible row far to the left does not make the pixels between them take colour.
        Case{"corners",
             false,
             {{6, 0, 0xFF00FF00}, {0, 1, 0xFF0000FF}},
             {{5, 1, 0x0000FF00},
              {6, 1, 0x0000FF00},
              {5, 0, 0x0000FF00},
              {1, 0, 0x000000FF},
              {1, 2, 0x000000FF},
              {3, 1, 0x00000000},
              {4, 0, 0x00000000},
              {6, 2, 0x00000000}}},
        // A clear pixel touched by nothing visible keeps its (invisible) colour.
        Case{"clearColourKept", false, {{0, 0, 0x00123456}}, {{0, 0, 0x00123456}}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
