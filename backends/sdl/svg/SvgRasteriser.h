// Paints an SvgDocument into premultiplied ARGB pixels (32-bit words, alpha in the top byte:
// cairo's ARGB32 and SDL's ARGB8888), the whole picture fitted into the raster as the SVG
// library fits it: the natural size scaled to fit and centred, the view box fitted into that.
// It paints the way cairo's image backend does, so that its rasters and the library's agree
// to a few levels at any size: curves are cut into lines until they stray less than a tenth of
// a pixel, a pixel's coverage is sampled on 15 rows with exact coverage along each, and each
// shape is composited over the ones before in 8-bit premultiplied arithmetic. A rasteriser
// keeps its working memory from one picture to the next, so that painting allocates nothing
// once it has painted a picture as big; one rasteriser per thread.
#pragma once

#include <cstdint>
#include <memory>

#include "backends/sdl/svg/SvgDocument.h"

namespace sdl::svg {

class SvgRasteriser {
public:
    SvgRasteriser();
    ~SvgRasteriser();
    SvgRasteriser(const SvgRasteriser&) = delete;
    SvgRasteriser& operator=(const SvgRasteriser&) = delete;

    // `pixels`: `height` rows of `width` words, `pitch` bytes apart, cleared by the caller.
    void Paint(const SvgDocument& document, std::uint32_t* pixels, int width, int height,
               int pitch);

    // The map from the view box's units to the raster's pixels.
    static Transform Fit(const SvgDocument& document, int width, int height);

    // Sample rows per pixel, and the farthest a line may stray from the curve it stands for.
    static constexpr int SampleRows = 15;
    static constexpr double Tolerance = 0.1;

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch;
};

}  // namespace sdl::svg
