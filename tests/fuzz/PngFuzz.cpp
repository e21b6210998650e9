// libFuzzer target: any bytes as a PNG file, read as the game reads a picture or its icon.
// Reading never crashes, hangs or exhausts memory; bytes that do not read say why; pixels
// that read are as many as their size says, within the limits, and (up to a million, to keep
// each input quick) write back to a PNG that reads as the same pixels.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "backends/sdl/png/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sdl::png::PngCodec;
    const sdl::png::PngReading reading = PngCodec::Read(fuzz::Bytes(data, size));
    if (!reading.why.empty()) {
        if (!reading.pixels.rgba.empty()) {
            fuzz::Broken("a refused file hands over no pixels");
        }
        return 0;
    }
    const sdl::png::PngPixels& pixels = reading.pixels;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > PngCodec::MaxSide ||
        pixels.height > PngCodec::MaxSide ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        fuzz::Broken("read pixels are as many as their size says, within the limits");
    }
    if (pixels.rgba.size() > std::size_t{4} << 20) {
        return 0;
    }
    std::string why;
    const std::string again =
        PngCodec::Write(pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, why);
    if (again.empty() || PngCodec::Read(again).pixels.rgba != pixels.rgba) {
        fuzz::Broken("read pixels write back to a PNG of the same pixels");
    }
    return 0;
}
