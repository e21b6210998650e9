// PNG files as SDL surfaces, for the window's icon and PNG pictures (Read) and for screenshots
// and the desktop icons (Write); the bytes go through PngCodec. A read surface is RGBA32 with
// its alpha as the file has it. A written file appears whole or not at all (AtomicFile), and
// the surface may be in any format SDL converts from. Read's error names the file; Write's is
// the reason alone, for callers that say what the file was for.
#pragma once

#include <filesystem>
#include <string>

#include "backends/sdl/SdlPtr.h"

namespace sdl {

class PngSurface {
public:
    // The picture in `file`, or null with `error` set.
    static SurfacePtr Read(const std::filesystem::path& file, std::string& error);
    // Writes `surface` to `file`; false, with `why` set and no file, on failure.
    static bool Write(SDL_Surface& surface, const std::filesystem::path& file, std::string& why);
};

}  // namespace sdl
