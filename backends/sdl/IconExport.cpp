/*
 * Turns an SVG into a square PNG icon: the picture is scaled to fit, rasterised, centred on a
 * transparent square and written out. Each step that fails fills in the error and returns false,
 * and nothing is written before the last step.
 */
#include "backends/sdl/IconExport.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/PngSurface.h"
#include "backends/sdl/SvgPicture.h"

namespace sdl {

bool WriteIconPng(const std::filesystem::path& svg, int side, const std::filesystem::path& png,
                  std::string& error) {
    std::string reason;
    const std::unique_ptr<SvgPicture> picture = SvgPicture::Load(svg, reason);
    if (!picture) {
        error = svg.string() + ": " + reason;
        return false;
    }
    const glm::dvec2 natural = picture->naturalSize();
    // The longer side fills the square: 200 x 100 at side 64 gives a scale of 0.32 and a size of
    // 64 x 32.
    const double scale = side / std::max(natural.x, natural.y);
    // A very thin picture could round to zero, as 1000 x 1 does at side 64, so each side is at
    // least one pixel.
    const glm::ivec2 size{std::max(1, static_cast<int>(std::lround(natural.x * scale))),
                          std::max(1, static_cast<int>(std::lround(natural.y * scale)))};
    SurfacePtr drawn = picture->Rasterise(size, reason);
    if (!drawn) {
        error = svg.string() + ": " + reason;
        return false;
    }
    SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!icon) {
        error = std::string("no memory for an icon: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(icon.get(), nullptr, 0);
    // Without blending, the blit copies colour and alpha as they are, so soft edges keep their
    // transparency.
    SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_NONE);
    // A 64 x 32 picture on side 64 starts at row 16, leaving 16 clear rows above and below.
    SDL_Rect place{(side - size.x) / 2, (side - size.y) / 2, size.x, size.y};
    if (SDL_BlitSurface(drawn.get(), nullptr, icon.get(), &place) != 0) {
        error = png.string() + ": " + SDL_GetError();
        return false;
    }
    if (std::string why; !PngSurface::Write(*icon, png, why)) {
        error = png.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace sdl
