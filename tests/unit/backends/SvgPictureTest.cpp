// A vector picture keeps its file's text rather than its parsed document, so every raster after
// the first parses it again: each must be the raster a picture loaded fresh gives at that size,
// even once the file has gone, and a text that never parsed is refused at load.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backends/sdl/SvgPicture.h"
#include "support/TempDir.h"

namespace {

// Shapes that antialias, overlap and blend, with a gradient: what the game's pictures hold.
constexpr const char* Balloon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 40">)"
    R"(<defs><radialGradient id="shine" cx="12" cy="12" r="14" gradientUnits="userSpaceOnUse">)"
    R"(<stop offset="0" stop-color="#ffd0d0"/><stop offset="1" stop-color="#e02040"/>)"
    R"(</radialGradient></defs>)"
    R"svg(<ellipse cx="16" cy="15" rx="13" ry="14" fill="url(#shine)"/>)svg"
    R"(<path fill="#603030" fill-opacity=".7" d="M16 29 l-2 3 h4 z M16 32 q3 4 -1 8"/>)"
    R"(<circle cx="11" cy="10" r="3" fill="#fff" fill-opacity=".5"/></svg>)";

bool SamePixels(SDL_Surface& a, SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) {
        return false;
    }
    for (int y = 0; y < a.h; ++y) {
        if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch,
                        static_cast<const char*>(b.pixels) + y * b.pitch, a.w * 4) != 0) {
            return false;
        }
    }
    return true;
}

class SvgPictureTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder.path() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    test::TempDir folder;
};

TEST_F(SvgPictureTest, EveryLaterRasterIsTheOneAFreshPictureGivesEvenWithItsFileGone) {
    const std::filesystem::path file = Write("balloon.svg", Balloon);
    std::string error;
    const std::unique_ptr<sdl::SvgPicture> kept = sdl::SvgPicture::Load(file, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->naturalSize(), glm::dvec2(32, 40));
    // Drawn bigger, smaller, at the exact size a carried picture settles at, and stretched.
    const glm::ivec2 sizes[] = {{32, 40}, {96, 120}, {13, 16}, {251, 314}, {40, 40}, {7, 3}};
    for (const glm::ivec2 size : sizes) {
        const std::unique_ptr<sdl::SvgPicture> fresh = sdl::SvgPicture::Load(file, error);
        ASSERT_TRUE(fresh) << error;
        const sdl::SurfacePtr expected = fresh->Rasterise(size, error);
        ASSERT_TRUE(expected) << error;
        const sdl::SurfacePtr again = kept->Rasterise(size, error);
        ASSERT_TRUE(again) << error;
        EXPECT_TRUE(SamePixels(*again, *expected)) << size.x << "x" << size.y;
    }
    std::filesystem::remove(file);
    const sdl::SurfacePtr withoutFile = kept->Rasterise({64, 80}, error);
    ASSERT_TRUE(withoutFile) << "the picture's text is kept, not read again: " << error;
    EXPECT_EQ(withoutFile->w, 64);
}

TEST_F(SvgPictureTest, ATextThatIsNoSvgPictureIsRefusedAtLoadNamingItsFile) {
    const struct {
        const char* name;
        const char* text;
    } broken[] = {{"empty.svg", ""},
                  {"cut.svg", R"(<svg xmlns="http://www.w3.org/2000/svg")"},
                  {"words.svg", "a dog and a cat"}};
    for (const auto& [name, text] : broken) {
        std::string error;
        EXPECT_FALSE(sdl::SvgPicture::Load(Write(name, text), error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

}  // namespace
