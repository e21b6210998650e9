// Reads a WAV file a piece at a time, converted to the mixer's frames (stereo float at the
// device's rate) and looping back to its first frame at its end, so that a long piece of music
// is never held whole in memory. PCM of 8, 16 or 32 bits and 32-bit float are read; any other
// file does not open (`open()` is false and the device then loads it whole, naming what is
// wrong). Used by one thread at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sdl {

class WavFileReader {
public:
    WavFileReader(const std::filesystem::path& file, int rate);
    ~WavFileReader();
    WavFileReader(const WavFileReader&) = delete;
    WavFileReader& operator=(const WavFileReader&) = delete;

    bool open() const { return m_converter != nullptr; }
    // Fills `samples` (interleaved stereo) whole, from where the last read ended, going on
    // from the first frame after the last; false (and silence) when the file cannot be read.
    bool Read(std::span<float> samples);

private:
    bool ReadHeader();
    // Puts the next piece of the file into the converter, from the start after the end.
    bool Feed();

    SDL_RWops* m_file = nullptr;
    SDL_AudioStream* m_converter = nullptr;
    SDL_AudioSpec m_source{};
    std::int64_t m_dataStart = 0;
    std::int64_t m_dataSize = 0;
    std::int64_t m_dataRead = 0;
    std::vector<std::uint8_t> m_piece;
};

}  // namespace sdl
