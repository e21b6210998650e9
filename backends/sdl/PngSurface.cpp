/*
 * Carries pictures between PNG bytes and SDL pixel memory, with both directions meeting at 32-bit
 * RGBA. Reading loads the file whole, decodes it and copies the rows into a new surface the caller
 * owns. Writing brings the surface to RGBA32 if needed, encodes it in memory and hands the
 * finished bytes to the atomic file write.
 */
#include "backends/sdl/PngSurface.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "backends/sdl/png/PngCodec.h"
#include "engine/core/AtomicFile.h"

namespace sdl {

SurfacePtr PngSurface::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + " cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = file.string() + " cannot be read: " + std::strerror(errno);
        return nullptr;
    }
    png::PngReading reading = png::PngCodec::Read(bytes);
    if (!reading.why.empty()) {
        error = file.string() + " is not a readable PNG picture: " + reading.why;
        return nullptr;
    }
    const png::PngPixels& pixels = reading.pixels;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = "no memory for the picture in " + file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    // Rows are copied one by one because SDL chooses the surface's pitch, while the decoded rows
    // are packed: a picture 3 pixels wide has 12 bytes a row, so its row 2 starts at byte 24.
    const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
    for (int y = 0; y < pixels.height; ++y) {
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                    pixels.rgba.data() + y * row, row);
    }
    return surface;
}

bool PngSurface::Write(SDL_Surface& surface, const std::filesystem::path& file, std::string& why) {
    SurfacePtr converted;
    SDL_Surface* rgba = &surface;
    // `converted` owns the copy until the function returns; `rgba` only borrows it, or the
    // caller's surface, which is never changed.
    if (surface.format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) {
            why = SDL_GetError();
            return false;
        }
        rgba = converted.get();
    }
    // The PNG is made in memory, so that a failing disk is seen by the file write alone.
    const std::string png = png::PngCodec::Write(static_cast<const std::uint8_t*>(rgba->pixels),
                                                 rgba->w, rgba->h, rgba->pitch, why);
    if (png.empty()) {
        return false;
    }
    // The result holds a reason only on failure, so a true test here is the error path.
    if (const auto error = engine::AtomicFile::Write(file, png)) {
        why = *error;
        return false;
    }
    return true;
}

}  // namespace sdl
