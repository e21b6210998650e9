// One vector picture, parsed once from its SVG file and rasterised on request at any size. The
// renderer keeps one per picture it has loaded and asks for a new raster only when the picture
// appears bigger than the raster it has. Rasters come as straight-alpha ARGB surfaces whose
// fully transparent pixels carry the colour of their opaque neighbours, so that linear
// filtering does not darken the picture's outline.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "backends/sdl/SdlPtr.h"

namespace sdl {

class SvgPicture {
public:
    // An empty pointer, with `error` saying why, when the file cannot be read or parsed.
    static std::unique_ptr<SvgPicture> Load(const std::filesystem::path& file, std::string& error);
    ~SvgPicture();

    // The picture's own size in pixels: its width and height, else its view box.
    glm::dvec2 naturalSize() const { return m_naturalSize; }
    // The whole picture scaled to `size` pixels; empty (with `error`) when rendering fails.
    SurfacePtr Rasterise(glm::ivec2 size, std::string& error) const;

private:
    struct Document;
    explicit SvgPicture(std::unique_ptr<Document> document);

    std::unique_ptr<Document> m_document;
    glm::dvec2 m_naturalSize{0, 0};
};

// Turns premultiplied alpha into straight alpha in place, and gives each fully transparent
// pixel the average colour of its visible neighbours (an ARGB8888 surface).
void PrepareForFiltering(SDL_Surface& surface, bool premultiplied);

}  // namespace sdl
