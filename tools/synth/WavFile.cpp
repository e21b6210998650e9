/*
 * Builds the complete file image in memory, then puts it on disk in two steps. Encoding comes
 * first, so a sound that is too long throws before any file is touched. The header's sizes are
 * computed from the frame count ahead of the samples, so they must agree with what the sample loop
 * appends.
 */
#include "tools/synth/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace synth {

namespace {

// The array type admits only four-character literals, as chunk tags need; the terminating null is
// the fifth element and isn't written.
void PutText(std::vector<std::uint8_t>& out, const char (&text)[5]) {
    out.insert(out.end(), text, text + 4);
}

// Emits the lowest byte first and drops anything above the requested count: 44100 (0xAC44) in four
// bytes becomes 44 AC 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
}

// Clamping keeps the result within 16 bits. The scale is the same on both sides, so -1 gives
// -32767, and 0.5 gives 16383.5, which rounds away from zero to 16384.
std::int16_t Quantize(float value) {
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

}  // namespace

std::vector<std::uint8_t> WavFile::Encode(const Sound& sound) {
    const auto channels = static_cast<std::uint32_t>(sound.channels());
    const std::uint32_t blockAlign = channels * BitsPerSample / 8;
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(sound.frames()) * blockAlign;
    // The header stores sizes in 32 bits; a larger sound would wrap them around.
    if (dataBytes > 0xFFFFFFFFu - HeaderBytes) {
        throw std::length_error("a sound is too long for one WAV file");
    }

    std::vector<std::uint8_t> out;
    out.reserve(HeaderBytes + dataBytes);
    PutText(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes. One stereo second has 176400
    // data bytes, so 176436 is stored.
    PutLittleEndian(out, static_cast<std::uint32_t>(HeaderBytes - 8 + dataBytes), 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittleEndian(out, 16, 4);  // the size of a plain PCM format chunk
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, channels, 2);
    PutLittleEndian(out, Sound::SampleRate, 4);
    PutLittleEndian(out, Sound::SampleRate * blockAlign, 4);
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, BitsPerSample, 2);
    PutText(out, "data");
    PutLittleEndian(out, static_cast<std::uint32_t>(dataBytes), 4);
    for (float value : sound.samples()) {
        // Going through the unsigned type keeps the two's complement bits: -1 is written as FF FF.
        PutLittleEndian(out, static_cast<std::uint16_t>(Quantize(value)), 2);
    }
    return out;
}

void WavFile::Write(const Sound& sound, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = Encode(sound);
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        // Cleared so that an old error from elsewhere isn't reported as the cause of a failure
        // here.
        errno = 0;
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (file) {
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            // Closing flushes buffered bytes, so a full disk may only show up now; the check has
            // to follow it.
            file.close();
        }
        if (!file) {
            // Saved before the cleanup, which may change errno itself.
            const int error = errno;
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("cannot write " + path.string() + ": " +
                                     (error != 0 ? std::strerror(error) : "write failed"));
        }
    }
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) {
        // The non-throwing removal keeps a failed cleanup from hiding the rename error.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot write " + path.string() + ": " + renamed.message());
    }
}

}  // namespace synth
