// The desktop's icons and the window's icon are drawn from the game's own vector picture:
// square at every size asked, a picture that is not square centred with clear margins, and a
// broken picture reported by its file name.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/sdl/IconExport.h"
#include "backends/sdl/PngSurface.h"
#include "backends/sdl/SdlPtr.h"
#include "support/TempDir.h"

namespace {

// Twice as wide as tall, blue on its left half and yellow on its right.
constexpr const char* WideFlag = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32">)"
                                 R"(<rect width="32" height="32" fill="#0000ff"/>)"
                                 R"(<rect x="32" width="32" height="32" fill="#ffff00"/></svg>)";

struct Rgba {
    Uint8 r, g, b, a;
};

// Copies the raw pixel out while the surface is locked, then lets SDL decode it by the surface's
// format, so any channel order works. The caller keeps x and y inside the surface, as nothing
// checks them.
Rgba PixelAt(SDL_Surface& surface, int x, int y) {
    // Starts at zero because a format under four bytes a pixel fills only part of it.
    Uint32 value = 0;
    SDL_LockSurface(&surface);
    // The pitch is the length of a row in bytes, padding included, so it can be more than the
    // width times the bytes per pixel.
    std::memcpy(&value,
                static_cast<const Uint8*>(surface.pixels) + y * surface.pitch +
                    x * surface.format->BytesPerPixel,
                surface.format->BytesPerPixel);
    SDL_UnlockSurface(&surface);
    Rgba pixel{};
    // SDL gives alpha 255 for a format that has no alpha channel, so a test for a clear pixel also
    // needs the icon read back with its alpha.
    SDL_GetRGBA(value, surface.format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
    return pixel;
}

class IconExportTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& content) {
        const std::filesystem::path file = folder.path() / name;
        // An output stream makes no folders, so a name with a subfolder needs them made first.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    test::TempDir folder;
};

TEST_F(IconExportTest, AWidePictureIsCentredInASquareIconWithClearMarginsAtEverySize) {
    const std::filesystem::path svg = Write("flag.svg", WideFlag);
    for (const int side : {16, 48, 128}) {
        const std::filesystem::path png = folder.path() / (std::to_string(side) + ".png");
        std::string error;
        ASSERT_TRUE(sdl::WriteIconPng(svg, side, png, error)) << error;
        sdl::SurfacePtr icon = sdl::PngSurface::Read(png, error);
        ASSERT_TRUE(icon) << error;
        EXPECT_EQ(icon->w, side);
        EXPECT_EQ(icon->h, side);
        // Fitted to a side of 16, the two-to-one picture is 16 by 8 and covers rows 4 to 11; rows
        // 1 and 14 lie in the margins.
        EXPECT_EQ(PixelAt(*icon, side / 2, 1).a, 0) << side << " px: the top margin is clear";
        EXPECT_EQ(PixelAt(*icon, side / 2, side - 2).a, 0) << side << " px: the bottom margin";
        // The middle of each half, away from the seam where the colours may blend: for a side of
        // 16, columns 4 and 12 of row 8.
        const Rgba left = PixelAt(*icon, side / 4, side / 2);
        const Rgba right = PixelAt(*icon, side * 3 / 4, side / 2);
        EXPECT_EQ(left.a, 255);
        EXPECT_GT(left.b, 200) << side << " px: blue on the left";
        EXPECT_GT(right.r, 200) << side << " px: yellow on the right";
        EXPECT_GT(right.g, 200);
    }
}

TEST_F(IconExportTest, ABrokenPictureIsReportedByItsFileNameAndWritesNothing) {
    // The text ends inside a tag, so it is not well-formed XML.
    const std::filesystem::path svg =
        Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    const std::filesystem::path png = folder.path() / "icon.png";
    std::string error;
    EXPECT_FALSE(sdl::WriteIconPng(svg, 32, png, error));
    EXPECT_NE(error.find("broken.svg"), std::string::npos) << error;
    // The folder is the test's own and nothing else writes this name, so a file here could only
    // come from the failed call.
    EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
