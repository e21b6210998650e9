// One vector picture, read from its SVG file and rasterised on request at any size. The
// renderer keeps one per picture it has loaded and asks for a new raster only when the picture
// appears bigger than the raster it has. A picture made of filled shapes only (as the game's
// own pictures are) is read and painted by the game's own code (svg::SvgReader,
// svg::SvgRasteriser); one that needs more is drawn by the SVG library (SvgLibrary), which is
// opened only then: its stack of shared libraries costs about 10 MB. Either way it keeps the
// file's text, not the parsed document: a picture is a kilobyte or two of text and ten times
// that parsed, for each of the hundred and more pictures a long play keeps, and parsing again
// is cheap beside the raster (Load checks once that the text parses). Rasterise may run on
// several threads at once. Rasters come as straight-alpha ARGB surfaces whose fully transparent
// pixels carry the colour of their opaque neighbours, so that linear filtering does not darken
// the picture's outline.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "backends/sdl/SdlPtr.h"

namespace sdl {

class SvgPicture {
public:
    enum class Drawer {
        GAME_WHEN_IT_CAN,  // the game's own code, the SVG library for what it does not draw
        SVG_LIBRARY,       // the SVG library always: what the game's own rasters are held to
    };

    // An empty pointer, with `error` saying why, when the file cannot be read or parsed.
    static std::unique_ptr<SvgPicture> Load(const std::filesystem::path& file, std::string& error,
                                            Drawer drawer = Drawer::GAME_WHEN_IT_CAN);

    // Whether its rasters come from the SVG library.
    bool drawnByTheLibrary() const { return m_drawer == Drawer::SVG_LIBRARY; }

    // The picture's own size in pixels: its width and height, else its view box.
    glm::dvec2 naturalSize() const { return m_naturalSize; }
    // The whole picture scaled to `size` pixels; empty (with `error`) when rendering fails.
    SurfacePtr Rasterise(glm::ivec2 size, std::string& error) const;

private:
    SvgPicture(std::vector<char> text, glm::dvec2 naturalSize, Drawer drawer)
        : m_text(std::move(text)), m_naturalSize(naturalSize), m_drawer(drawer) {}

    SurfacePtr RasteriseWithTheLibrary(glm::ivec2 size, std::string& error) const;

    std::vector<char> m_text;
    glm::dvec2 m_naturalSize{0, 0};
    Drawer m_drawer = Drawer::GAME_WHEN_IT_CAN;
};

// Turns premultiplied alpha into straight alpha in place, and gives each fully transparent
// pixel the average colour of its visible neighbours (an ARGB8888 surface).
void PrepareForFiltering(SDL_Surface& surface, bool premultiplied);

}  // namespace sdl
