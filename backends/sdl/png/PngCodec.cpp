#include "backends/sdl/png/PngCodec.h"

#include <png.h>

namespace sdl::png {

namespace {

// Deflate, the PNG's compression, never packs more than about 1032 bytes into one: a header
// asking for more rows than the rest of the file could unpack to is a file cut short (or a lie).
constexpr std::uint64_t MostDeflateRatio = 1032;

// The simplified libpng API keeps its state in the image until it is freed, also on failure.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

std::string Size(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

}  // namespace

PngReading PngCodec::Read(std::string_view bytes) {
    PngReading reading;
    if (bytes.empty()) {
        reading.why = "the file is empty";
        return reading;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageGuard guard{image};
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        reading.why = image.message;
        return reading;
    }
    const std::uint64_t width = image.width;
    const std::uint64_t height = image.height;
    if (width > MaxSide || height > MaxSide ||
        width * height > static_cast<std::uint64_t>(MaxPixels)) {
        reading.why = Size(width, height) + " are more than a picture may have (at most " +
                      std::to_string(MaxSide) + " a side, " + std::to_string(MaxPixels) +
                      " in all)";
        return reading;
    }
    // Each row unpacks to a filter byte and at least one bit a pixel.
    if (height * (1 + (width + 7) / 8) > bytes.size() * MostDeflateRatio) {
        reading.why = "cut short: " + Size(width, height) + " cannot be in " +
                      std::to_string(bytes.size()) + " bytes";
        return reading;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        reading.why = image.message;
        return reading;
    }
    reading.pixels = {static_cast<int>(width), static_cast<int>(height), std::move(rgba)};
    return reading;
}

std::string PngCodec::Write(const std::uint8_t* rgba, int width, int height, int pitch,
                            std::string& why) {
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || pitch < width * 4) {
        why = "cannot write " + Size(width, height) + " in rows " + std::to_string(pitch) +
              " bytes apart";
        return {};
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const ImageGuard guard{image};
    std::string png(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');
    png_alloc_size_t size = png.size();
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba, pitch, nullptr) == 0) {
        why = image.message;
        return {};
    }
    png.resize(size);
    return png;
}

}  // namespace sdl::png
