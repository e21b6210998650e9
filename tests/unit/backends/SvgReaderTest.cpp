// The game's own SVG code: which texts it paints itself, which it leaves to the SVG library and
// which it refuses; path data written in every way SVG allows paints the same outline; and
// arcs, fill rules, transforms, colours and gradients land where SVG puts them. A picture that
// needs the library still loads and draws through it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/SvgPicture.h"
#include "backends/sdl/svg/SvgRasteriser.h"
#include "backends/sdl/svg/SvgReader.h"
#include "support/TempDir.h"

namespace {

using sdl::svg::SvgReader;
using sdl::svg::SvgReading;
using Outcome = SvgReading::Outcome;

// `root` replaces the default view box rather than adding to it, so a case that passes only a
// width and height has no view box at all. The default of 32 by 32 matches the raster Painted()
// makes, so one unit of path data is one pixel there.
std::string Picture(const std::string& inside, const std::string& root = "viewBox=\"0 0 32 32\"") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + inside + "</svg>";
}

// `more` goes in after the default black fill, so a case that passes its own fill writes the
// attribute twice in one tag. The colour cases rest on the reader taking such a tag and letting
// the later fill win.
std::string Path(const std::string& d, const std::string& more = "") {
    return Picture("<path fill=\"#000\" " + more + " d=\"" + d + "\"/>");
}

// One reader and rasteriser for all, as a thread has: each text read must not see the last.
SvgReading Read(const std::string& text) {
    static SvgReader reader;
    return reader.Read(text);
}

// Takes a reading already made, so one document can be painted at several sizes without being
// parsed again.
void Paint(const SvgReading& reading, std::vector<std::uint32_t>& pixels, int size) {
    static sdl::svg::SvgRasteriser rasteriser;
    // Clearing to zero makes whatever the picture leaves unpainted transparent, and keeps an
    // earlier, smaller raster in the same vector from showing through.
    pixels.assign(static_cast<std::size_t>(size) * size, 0);
    // The last argument is the length of a row in bytes, four to a pixel: 128 for a raster 32
    // wide.
    rasteriser.Paint(reading.document, pixels.data(), size, size, size * 4);
}

// The picture painted at 32 x 32, premultiplied, row after row.
std::vector<std::uint32_t> Painted(const std::string& text) {
    const SvgReading reading = Read(text);
    // An EXPECT, since gtest's ASSERT macros return nothing and so cannot stand in a function that
    // returns a value. After a failure the document is painted all the same, and the caller's own
    // checks still run.
    EXPECT_EQ(reading.outcome, Outcome::READ) << reading.why << "\n" << text;
    std::vector<std::uint32_t> pixels;
    Paint(reading, pixels, 32);
    return pixels;
}

// Fits only the 32 pixel rows of Painted(): x 30, y 2 is index 94. Alpha is the top byte of the
// pixel.
std::uint32_t Alpha(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * 32 + x] >> 24;
}

// The line drawn here is between a picture that asks for more than the game's code paints, which
// goes to the library, and a text that is malformed or has another root, which is refused. An svg
// root without its namespace still goes to the library, and so does a repeating gradient that no
// shape uses.
TEST(SvgReader, ATextIsPaintedLeftToTheLibraryOrRefusedByWhatItHolds) {
    struct Case {
        const char* what;
        std::string text;
        Outcome outcome;
    };
    // Built from MaxDepth, so that the text stays deeper than the limit if the limit is changed.
    std::string deep = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">";
    for (int i = 0; i < SvgReader::MaxDepth + 10; ++i) {
        deep += "<g>";
    }
    // The odd bytes are given with their length, 9, because they hold a zero byte: a string made
    // from the literal alone would stop there and lose the closing bracket.
    const Case cases[] = {
        {"filled shapes", Picture("<rect width=\"4\" height=\"4\" rx=\"1\"/><circle r=\"2\"/>"),
         Outcome::READ},
        {"a declaration, comments and a title",
         "<?xml version=\"1.0\"?><!-- a cat --><svg xmlns=\"http://www.w3.org/2000/svg\" "
         "viewBox=\"0 0 8 8\"><title>cat</title><!-- its ear --><path d=\"M0 0h4v4z\"/></svg>",
         Outcome::READ},
        {"groups with fills and transforms",
         Picture("<g fill=\"red\" transform=\"translate(2 2) scale(2)\"><ellipse rx=\"1\" "
                 "ry=\"2\" fill-opacity=\"50%\"/></g>"),
         Outcome::READ},
        {"a gradient used before it is defined",
         Picture("<circle r=\"4\" fill=\"url(#g)\"/><defs><linearGradient id=\"g\"><stop "
                 "offset=\"0\" stop-color=\"#fff\"/><stop offset=\"1\"/></linearGradient></defs>"),
         Outcome::READ},
        {"a stroke", Path("M0 0h4", "stroke=\"#000\""), Outcome::NEEDS_THE_LIBRARY},
        {"a clip", Path("M0 0h4v4z", "clip-path=\"url(#c)\""), Outcome::NEEDS_THE_LIBRARY},
        {"a mask", Path("M0 0h4v4z", "mask=\"url(#m)\""), Outcome::NEEDS_THE_LIBRARY},
        {"a filter", Path("M0 0h4v4z", "filter=\"url(#f)\""), Outcome::NEEDS_THE_LIBRARY},
        {"CSS", Path("M0 0h4v4z", "style=\"fill:red\""), Outcome::NEEDS_THE_LIBRARY},
        {"a style sheet", Picture("<style>path{fill:red}</style>"), Outcome::NEEDS_THE_LIBRARY},
        {"text", Picture("<text>A</text>"), Outcome::NEEDS_THE_LIBRARY},
        {"an image", Picture("<image href=\"cat.png\"/>"), Outcome::NEEDS_THE_LIBRARY},
        {"a use", Picture("<use href=\"#a\"/>"), Outcome::NEEDS_THE_LIBRARY},
        {"a group's opacity", Picture("<g opacity=\".5\"><path d=\"M0 0h4v4z\"/></g>"),
         Outcome::NEEDS_THE_LIBRARY},
        {"the current colour", Path("M0 0h4v4z", "fill=\"currentColor\""),
         Outcome::NEEDS_THE_LIBRARY},
        {"an entity", Path("M0 0h4v4z", "id=\"a&amp;b\""), Outcome::NEEDS_THE_LIBRARY},
        {"a document type", "<!DOCTYPE svg>" + Picture(""), Outcome::NEEDS_THE_LIBRARY},
        {"no view box", Picture("", "width=\"8\" height=\"8\""), Outcome::NEEDS_THE_LIBRARY},
        {"a size in centimetres", Picture("", "viewBox=\"0 0 8 8\" width=\"2cm\" height=\"2cm\""),
         Outcome::NEEDS_THE_LIBRARY},
        {"no SVG namespace", "<svg viewBox=\"0 0 8 8\"></svg>", Outcome::NEEDS_THE_LIBRARY},
        {"a repeating gradient", Picture("<linearGradient id=\"g\" spreadMethod=\"repeat\"/>"),
         Outcome::NEEDS_THE_LIBRARY},
        {"nothing", "", Outcome::BROKEN},
        {"words", "a dog and a cat", Outcome::BROKEN},
        {"another root", "<html></html>", Outcome::BROKEN},
        {"cut inside a tag", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0",
         Outcome::BROKEN},
        {"cut inside the picture", Picture("<g><path d=\"M0 0h4v4z\"/>").substr(0, 90),
         Outcome::BROKEN},
        {"an end tag that closes nothing", Picture("</g>"), Outcome::BROKEN},
        {"a value without quotes", Picture("<path d=M0/>"), Outcome::BROKEN},
        {"a comment that never ends", Picture("<!-- and then"), Outcome::BROKEN},
        {"odd bytes", std::string("<svg\x01\xff\xfe\0>", 9), Outcome::BROKEN},
        {"nesting deeper than any picture", deep, Outcome::BROKEN},
    };
    for (const Case& c : cases) {
        const SvgReading reading = Read(c.text);
        EXPECT_EQ(reading.outcome, c.outcome) << c.what << ": " << reading.why;
        // Checks both ways at once: a text not painted by the game must come with a reason, and
        // one that was read must carry none.
        EXPECT_EQ(reading.why.empty(), c.outcome == Outcome::READ) << c.what;
    }
}

// A width and height win even when their proportions differ from the view box's: 64px by 48 over a
// square box gives 64 by 48. A bare number counts as pixels, the same as px.
TEST(SvgReader, TheNaturalSizeIsTheWidthAndHeightElseTheViewBox) {
    EXPECT_EQ(Read(Picture("", "viewBox=\"0 0 32 33\"")).document.naturalSize, glm::dvec2(32, 33));
    EXPECT_EQ(Read(Picture("", "viewBox=\"0 0 32 32\" width=\"64px\" height=\"48\""))
                  .document.naturalSize,
              glm::dvec2(64, 48));
}

// Each pair paints the same outline: what SVG allows of number formats, separators, relative
// commands, implicit repeats, shorthand curves and arcs.
TEST(SvgReader, PathDataWrittenInEveryWaySvgAllowsPaintsTheSameOutline) {
    struct Case {
        const char* what;
        const char* d;
        const char* same;
    };
    // A few worked through: in "M4-0e1L2.4e1+4l-2e+1 2000e-2z" a sign starts a new number, giving
    // 4,-0 then 24,4 then a step of -20,20 to 4,24. In "1016 0" the arc's flags are 1 and 0, and
    // the end is 16 0. A smooth curve mirrors the last control point about the current point: 28,4
    // about 28,16 gives 28,28, and 16,0 about 28,16 gives 40,32. After an error, what came before
    // it is still painted.
    const Case cases[] = {
        {"relative lines", "m4 4 20 0 0 20z", "M4 4 L24 4 L24 24 Z"},
        {"horizontal and vertical", "M4,4H24V24h-20z", "M4 4 L24 4 L24 24 L4 24 Z"},
        {"numbers run together", "M4.5.5L24.5.5 24.5 20z", "M4.5 0.5 L24.5 0.5 L24.5 20 Z"},
        {"signs and exponents", "M4-0e1L2.4e1+4l-2e+1 2000e-2z", "M4 0 L24 4 L4 24 Z"},
        {"repeated cubic curves", "M4 16C4 4 28 4 28 16 28 28 4 28 4 16z",
         "M4 16C4 4 28 4 28 16C28 28 4 28 4 16Z"},
        {"relative cubic curves", "M4 16c0-12 24-12 24 0s-24 12-24 0",
         "M4 16C4 4 28 4 28 16S4 28 4 16"},
        {"a smooth cubic", "M4 16C4 4 28 4 28 16S4 28 4 16",
         "M4 16C4 4 28 4 28 16C28 28 4 28 4 16"},
        {"quadratic curves", "M4 16Q16 0 28 16T4 16", "M4 16q12-16 24 0t-24 0"},
        {"a smooth quadratic", "M4 16Q16 0 28 16T4 16", "M4 16Q16 0 28 16Q40 32 4 16"},
        {"relative arcs with flags run together", "M4 16a12 12 0 1016 0",
         "M4 16A12 12 0 1 0 20 16"},
        {"a new figure after a close", "M4 4h8v8zm12 0h8v8z", "M4 4h8v8z M16 4h8v8z"},
        {"a line after a close starts at the figure's start", "M4 4h8v8zl-2 20",
         "M4 4h8v8z M4 4 l-2 20"},
        {"an error ends the path", "M4 4h20v20z M0 0 L10 x 20", "M4 4h20v20z M0 0"},
        {"a number too big ends the path", "M4 4h20v20z M0 0 L1e999 9", "M4 4h20v20z"},
    };
    for (const Case& c : cases) {
        // Compares whole rasters exactly, with no tolerance, so both spellings must come to the
        // same outline down to the antialiased edges. Where an outline lands is left to the next
        // test.
        EXPECT_EQ(Painted(Path(c.d)), Painted(Path(c.same))) << c.what;
    }
}

// Where SVG puts what is filled: a pixel that must be covered and one that must not.
TEST(SvgReader, ArcsFillRulesTransformsAndGradientsLandWhereSvgPutsThem) {
    struct Case {
        const char* what;
        std::string text;
        glm::ivec2 covered;
        glm::ivec2 empty;
    };
    // Both squares run clockwise, so the winding number inside the inner one is 2: filled under
    // nonzero, a hole under evenodd.
    const std::string square = "M4 4h24v24h-24z M10 10h12v12h-12z";
    // The points follow from the geometry. Turning the 8 by 32 bar a quarter about 16,16 lays it
    // along the top, y 0 to 8. The shape's scale applies before its group's translation, so the 4
    // by 4 square covers x 16 to 24; the other order would move it to 32, out of sight. Radii of 1
    // cannot span a chord of 24 and grow to 12. In the linear gradient both stops sit at half of x
    // 8 to 24, a hard edge at 16.
    const Case cases[] = {
        {"a clockwise arc bulges up", Path("M4 16A12 12 0 0 1 28 16z"), {16, 6}, {16, 26}},
        {"an anticlockwise arc bulges down", Path("M4 16A12 12 0 0 0 28 16z"), {16, 26}, {16, 6}},
        {"the large arc goes the long way", Path("M16 4A12 12 0 1 0 28 16z"), {6, 16}, {26, 8}},
        {"the small arc goes the short way", Path("M16 4A12 12 0 0 0 28 16z"), {20, 10}, {26, 8}},
        {"radii too small grow to join the ends",
         Path("M4 16A1 1 0 0 1 28 16z"),
         {16, 6},
         {16, 26}},
        {"nonzero fills a square inside one of the same turn", Path(square), {16, 16}, {2, 2}},
        {"evenodd leaves it a hole", Path(square, "fill-rule=\"evenodd\""), {6, 6}, {16, 16}},
        {"a rotation about a point",
         Picture("<rect width=\"8\" height=\"32\" transform=\"rotate(90 16 16)\"/>"),
         {16, 4},
         {4, 16}},
        {"a group's translation and a shape's scale",
         Picture("<g transform=\"translate(16)\"><rect width=\"4\" height=\"4\" "
                 "transform=\"scale(2)\"/></g>"),
         {20, 4},
         {4, 4}},
        {"a radial gradient fades out at its edge",
         Picture("<radialGradient id=\"g\" cx=\"16\" cy=\"16\" r=\"8\" "
                 "gradientUnits=\"userSpaceOnUse\"><stop offset=\".5\" stop-color=\"#fff\"/><stop "
                 "offset=\"1\" stop-color=\"#fff\" stop-opacity=\"0\"/></radialGradient><rect "
                 "width=\"32\" height=\"32\" fill=\"url(#g)\"/>"),
         {16, 16},
         {16, 26}},
        {"a linear gradient in the shape's bounds",
         Picture("<linearGradient id=\"g\"><stop offset=\".5\" stop-opacity=\"0\"/><stop "
                 "offset=\".5\"/></linearGradient><rect x=\"8\" width=\"16\" height=\"32\" "
                 "fill=\"url(#g)\"/>"),
         {20, 16},
         {12, 16}},
        {"a missing gradient paints the fill's second choice",
         Path("M0 0h32v16H0z", "fill=\"url(#x) red\""),
         {16, 8},
         {16, 24}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> pixels = Painted(c.text);
        // The points lie away from the edges, so antialiasing does not reach them, and the margins
        // of a few levels only allow for rounding. Alpha alone is tested, not colour.
        EXPECT_GT(Alpha(pixels, c.covered.x, c.covered.y), 250u) << c.what;
        EXPECT_LT(Alpha(pixels, c.empty.x, c.empty.y), 5u) << c.what;
    }
}

TEST(SvgReader, ColoursReadAsTheSameWhicheverWayTheyAreWritten) {
    const std::vector<std::uint32_t> red = Painted(Path("M0 0h32v32H0z", "fill=\"#ff0000\""));
    // Pins the channel order, alpha then red, green and blue from the top byte down. The other
    // spellings are then compared with this raster, so they need no value of their own.
    EXPECT_EQ(red.front(), 0xFFFF0000u);
    for (const char* same : {"#f00", "#FF0000", "red", " red "}) {
        EXPECT_EQ(Painted(Path("M0 0h32v32H0z", std::string("fill=\"") + same + "\"")), red)
            << same;
    }
    EXPECT_EQ(Painted(Path("M0 0h32v32H0z", "fill=\"none\"")).front(), 0u);
    // Half of 255 is 127.5, which must round up to 128; cutting it off to 127 fails here.
    EXPECT_EQ(Painted(Path("M0 0h32v32H0z", "fill=\"#000\" fill-opacity=\".5\"")).front() >> 24,
              128u);
}

// Numbers beyond any picture, shapes without their sizes, pictures of no size: nothing to
// crash on, and what can be painted is.
TEST(SvgReader, ExtremeNumbersAndMissingAttributesPaintWithoutACrash) {
    // These must still come out as READ, not be passed to the library. The matrix has products of
    // 1e400, past what a double holds, so its determinant cannot be computed as a finite number;
    // the scale by 0 has no inverse; the polygon has an odd count of coordinates.
    const std::string texts[] = {
        Path("M-1e300 -1e300 L1e300 1e300 L1e300 -1e300z"),
        Path("M16 16 C1e300 0 -1e300 32 16 16z"),
        Path("M0 0 A1e300 1e-300 1e300 1 1 32 32z"),
        Path("M0 0h32v32H0z", "transform=\"scale(1e300)\""),
        Path("M0 0h32v32H0z", "transform=\"scale(0)\""),
        Path("M0 0h32v32H0z", "transform=\"matrix(1e200 1e200 1e200 1e200 0 0)\""),
        Picture("<rect/><circle/><ellipse rx=\"4\"/><path/><polygon points=\"1 2 3\"/>"),
        Picture("<path d=\"M0 0h4v4z\"/>", "viewBox=\"0 0 1e-300 1e-300\""),
        Picture("<path d=\"M0 0h4v4z\"/>", "viewBox=\"0 0 1e300 1\""),
    };
    for (const std::string& text : texts) {
        const SvgReading reading = Read(text);
        ASSERT_EQ(reading.outcome, Outcome::READ) << reading.why << "\n" << text;
        std::vector<std::uint32_t> pixels;
        // The pixels are not looked at: the check is that painting returns, from a single pixel up
        // to a raster larger than the view box's 32.
        for (const int size : {1, 7, 64}) {
            Paint(reading, pixels, size);
        }
    }
    // The triangle holds the points whose x is greater than y, so pixel 30,2 lies deep inside it.
    // Full alpha there shows that huge coordinates are cut to the raster and not dropped with
    // their shape.
    EXPECT_EQ(Alpha(Painted(Path("M-1e300 -1e300 L1e300 1e300 L1e300 -1e300z")), 30, 2), 255u);
}

TEST(SvgReader, APictureWithAStrokeIsDrawnByTheSvgLibrary) {
    test::TempDir folder;
    const std::filesystem::path file = folder.path() / "ring.svg";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before Load opens the file.
    std::ofstream(file) << Picture(
        "<circle cx=\"16\" cy=\"16\" r=\"12\" fill=\"none\" stroke=\"#00f\" stroke-width=\"4\"/>");
    std::string error;
    const auto picture = sdl::SvgPicture::Load(file, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_TRUE(picture->drawnByTheLibrary());
    EXPECT_EQ(picture->naturalSize(), glm::dvec2(32, 32));
    const sdl::SurfacePtr raster = picture->Rasterise({32, 32}, error);
    ASSERT_TRUE(raster) << error;
    // Steps by the surface's pitch in bytes, since SDL may pad a row beyond its width times four.
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(raster->pixels) +
                                                       y * raster->pitch + x * 4);
    };
    // A stroke 4 wide on a radius of 12 covers distances 10 to 14 from the centre. Pixel 16,4 is
    // about 11.5 away, fully inside the band, so it must be pure opaque blue with no antialiasing.
    EXPECT_EQ(pixel(16, 4), 0xFF0000FFu) << "the ring is drawn";
    EXPECT_EQ(pixel(16, 16) >> 24, 0u) << "and not its middle";
}

}  // namespace
