// The game's PNG files: what is written reads back as the same pixels, alpha and the colour
// under clear pixels included, at odd sizes; every kind of PNG a picture may come as reads as
// RGBA; and bytes that are no readable PNG (empty, cut short, another format, a broken chunk,
// a header asking for too much) are refused with a reason, never a crash.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/png/PngCodec.h"

namespace {

using sdl::png::PngCodec;
using sdl::png::PngReading;

// Every channel of every pixel different, a clear pixel with a colour and a half-clear one.
std::vector<std::uint8_t> Pattern(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>(i * 37 + i / 4 * 11);
    }
    rgba[3] = 0;
    if (rgba.size() > 4) {
        rgba[7] = 128;
    }
    return rgba;
}

std::string Written(int width, int height) {
    std::string why;
    const std::string png =
        PngCodec::Write(Pattern(width, height).data(), width, height, width * 4, why);
    EXPECT_FALSE(png.empty()) << why;
    return png;
}

// A PNG chunk: big-endian length, type, data and the CRC of type and data.
std::string Chunk(const std::string& type, const std::string& data) {
    const auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : type + data) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(~crc);
}

// A PNG whose header says 8-bit RGBA of the given size, followed by a few bytes of rows.
std::string Claiming(std::uint32_t width, std::uint32_t height) {
    std::string ihdr;
    for (const std::uint32_t value : {width, height}) {
        for (const int shift : {24, 16, 8, 0}) {
            ihdr += static_cast<char>(value >> shift);
        }
    }
    ihdr += std::string{8, 6, 0, 0, 0};
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", ihdr) + Chunk("IDAT", "x\x9c\x63\x60") +
           Chunk("IEND", "");
}

TEST(PngCodecTest, WrittenPixelsReadBackTheSameAtOddSizesAlphaIncluded) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 5}, {7, 2}, {33, 17}, {1, 300}, {257, 3}};
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const PngReading reading = PngCodec::Read(Written(width, height));
        ASSERT_EQ(reading.why, "");
        EXPECT_EQ(reading.pixels.width, width);
        EXPECT_EQ(reading.pixels.height, height);
        EXPECT_EQ(reading.pixels.rgba, Pattern(width, height));
    }
}

TEST(PngCodecTest, RowsFurtherApartThanTheirPixelsAreWrittenWithoutTheGap) {
    // Three pixels a row in rows of four: the fourth pixel, never part of the picture, is red.
    std::vector<std::uint8_t> rows(4 * 4 * 2, 0);
    for (std::size_t i = 0; i < rows.size(); i += 4) {
        rows[i + 3] = 255;
        rows[i] = i % 16 == 12 ? 255 : 0;
    }
    std::string why;
    const PngReading reading = PngCodec::Read(PngCodec::Write(rows.data(), 3, 2, 16, why));
    ASSERT_EQ(reading.why, "") << why;
    ASSERT_EQ(reading.pixels.rgba.size(), 3u * 2 * 4);
    for (std::size_t i = 0; i < reading.pixels.rgba.size(); i += 4) {
        EXPECT_EQ(reading.pixels.rgba[i], 0) << "pixel " << i / 4;
    }
}

TEST(PngCodecTest, EveryKindOfPngReadsAsRgba) {
    // Two pixels written by libpng in another layout, and what the game reads from them.
    const struct Case {
        const char* what;
        png_uint_32 format;
        std::vector<std::uint8_t> pixels;
        std::array<std::uint8_t, 8> rgba;
    } cases[] = {
        {"grey", PNG_FORMAT_GRAY, {10, 200}, {10, 10, 10, 255, 200, 200, 200, 255}},
        {"grey and alpha", PNG_FORMAT_GA, {10, 0, 200, 99}, {10, 10, 10, 0, 200, 200, 200, 99}},
        {"RGB", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"BGRA", PNG_FORMAT_BGRA, {3, 2, 1, 9, 6, 5, 4, 250}, {1, 2, 3, 9, 4, 5, 6, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 1;
        image.format = c.format;
        png_alloc_size_t size = 0;
        ASSERT_NE(png_image_write_get_memory_size(image, size, 0, c.pixels.data(), 0, nullptr), 0);
        std::string png(size, '\0');
        ASSERT_NE(
            png_image_write_to_memory(&image, png.data(), &size, 0, c.pixels.data(), 0, nullptr),
            0);
        const PngReading reading = PngCodec::Read(png);
        ASSERT_EQ(reading.why, "");
        EXPECT_EQ(reading.pixels.rgba, std::vector<std::uint8_t>(c.rgba.begin(), c.rgba.end()));
    }
}

TEST(PngCodecTest, BytesThatAreNoReadablePngAreRefusedWithAReason) {
    const std::string good = Written(40, 30);
    std::string badSignature = good;
    badSignature[1] = 'Q';
    std::string badHeaderCrc = good;
    badHeaderCrc[8 + 8 + 13] ^= 0x40;  // the header's CRC, after the signature, length and type
    std::string badData = good;
    badData[good.size() - 12 - 6] ^= 0x55;  // inside the compressed rows, before the end chunk
    std::string hugeLength = good;
    hugeLength[33] = '\x7F';  // the length of the chunk after the header
    const struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // a part of `why`
    } cases[] = {
        {"empty", "", "empty"},
        {"the signature alone", good.substr(0, 8), ""},
        {"cut after the header", good.substr(0, 33), ""},
        {"cut inside the rows", good.substr(0, good.size() / 2), ""},
        {"a wrong signature", badSignature, ""},
        {"an SVG picture", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", ""},
        {"a header whose CRC is wrong", badHeaderCrc, "CRC"},
        {"compressed rows that are damaged", badData, ""},
        {"a chunk longer than the file", hugeLength, ""},
        {"wider than any picture", Claiming(PngCodec::MaxSide + 1, 1), "more than a picture"},
        {"taller than any picture", Claiming(1, PngCodec::MaxSide + 1), "more than a picture"},
        {"more pixels than any picture", Claiming(9000, 9000), "more than a picture"},
        {"wider than libpng reads", Claiming(2000000, 1), ""},
        {"a big header on a few bytes", Claiming(4000, 4000), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PngReading reading = PngCodec::Read(c.bytes);
        EXPECT_NE(reading.why, "");
        EXPECT_NE(reading.why.find(c.reason), std::string::npos) << reading.why;
        EXPECT_TRUE(reading.pixels.rgba.empty());
    }
}

TEST(PngCodecTest, PixelsNoPngCanHoldAreRefusedWithAReason) {
    const std::vector<std::uint8_t> pixel(4 * 4, 255);
    const struct {
        int width, height, pitch;
    } cases[] = {{0, 1, 4}, {1, 0, 4}, {-1, 1, 4}, {2, 1, 4}, {PngCodec::MaxSide + 1, 1, 0}};
    for (const auto [width, height, pitch] : cases) {
        std::string why;
        EXPECT_EQ(PngCodec::Write(pixel.data(), width, height, pitch, why), "");
        EXPECT_NE(why, "") << width << " x " << height << ", rows of " << pitch;
    }
}

}  // namespace
