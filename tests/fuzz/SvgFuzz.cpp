// libFuzzer target: any bytes as a picture's SVG text, read by the game's own SVG reader and,
// when it reads, painted at a few sizes, square and stretched, by one reader and rasteriser
// for all inputs as a thread of the game has them. Reading never crashes, hangs or
// exhausts memory; a text that is not read says why; every painted pixel is premultiplied
// (no colour channel above its alpha), whatever the numbers in the text.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "backends/sdl/svg/SvgRasteriser.h"
#include "backends/sdl/svg/SvgReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sdl::svg::SvgReading;
    static sdl::svg::SvgReader reader;
    static sdl::svg::SvgRasteriser rasteriser;
    const SvgReading& reading = reader.Read(fuzz::Bytes(data, size));
    if (reading.outcome != SvgReading::Outcome::READ) {
        if (reading.why.empty()) {
            fuzz::Broken("a text the game does not paint says why");
        }
        return 0;
    }
    const struct { int width, height; } sizes[] = {{1, 1}, {17, 5}, {6, 40}, {48, 48}};
    for (const auto [width, height] : sizes) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
        rasteriser.Paint(reading.document, pixels.data(), width, height, width * 4);
        for (const std::uint32_t pixel : pixels) {
            const std::uint32_t alpha = pixel >> 24;
            if (((pixel >> 16) & 0xFF) > alpha || ((pixel >> 8) & 0xFF) > alpha ||
                (pixel & 0xFF) > alpha) {
                fuzz::Broken("every painted pixel is premultiplied");
            }
        }
    }
    return 0;
}
