// Every PNG the game reads or writes goes through here: a PNG picture drawn in place of a
// vector one, the window's icon, screenshots and the desktop icons drawn from the game's own
// picture. Pixels are 8-bit RGBA with straight alpha, rows top-down and packed, whatever the
// file holds (grey, palette, interlaced; a 16-bit file comes down to 8 bits by libpng's colour
// rules, which take one without a colour space for linear light). Reading never trusts the
// bytes: a file that is empty, not a PNG, cut short or has a broken chunk is refused with the
// reason, and so is one whose header asks for more pixels than any screen shows or than its
// bytes could hold, before anything is allocated for them. Plain C++ over libpng, no SDL, safe
// on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sdl::png {

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes
};

struct PngReading {
    PngPixels pixels;  // when `why` is empty
    std::string why;   // otherwise: why these bytes are no picture, in a few words
};

class PngCodec {
public:
    // The pixels `bytes` hold, or why they cannot be read.
    static PngReading Read(std::string_view bytes);

    // The PNG file of `height` rows of `width` RGBA pixels, each row `pitch` bytes after the
    // last; alpha is kept. Empty, with `why` set, when libpng cannot make it.
    static std::string Write(const std::uint8_t* rgba, int width, int height, int pitch,
                             std::string& why);

    // A side longer than this, or more pixels than this in all, refuses the file: no screen or
    // picture of the game comes near, and a lying header must not claim gigabytes.
    static constexpr int MaxSide = 16384;
    static constexpr std::int64_t MaxPixels = std::int64_t{8192} * 8192;
};

}  // namespace sdl::png
