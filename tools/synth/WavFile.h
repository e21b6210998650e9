// Writes a Sound as a RIFF/WAVE file of 16-bit signed PCM, the format every mixer the game may
// use reads. Samples are rounded to the nearest step, with no dither, so the same sound always
// gives the same bytes. The file is written beside its final name and then renamed over it, so a
// failed run never leaves a half-written sound for the game to load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/synth/Sound.h"

namespace synth {

class WavFile {
public:
    static constexpr int BitsPerSample = 16;
    static constexpr std::size_t HeaderBytes = 44;

    // The whole file: header, then little-endian interleaved frames.
    static std::vector<std::uint8_t> Encode(const Sound& sound);
    // Throws std::runtime_error naming `path` if it cannot be written.
    static void Write(const Sound& sound, const std::filesystem::path& path);
};

}  // namespace synth
