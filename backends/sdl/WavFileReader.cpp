/*
 * Streams a WAV file's samples through an SDL audio stream that converts their format, channel
 * count and rate. The constructor has ReadHeader fill m_source and the bounds of the data chunk,
 * and makes the converter only when that succeeds, which is what open() tests. Read drains the
 * converter and calls Feed whenever it runs short. Feed goes on from the file position its last
 * call left, with m_dataRead counting how far into the data chunk that is.
 */
#include "backends/sdl/WavFileReader.h"

#include <algorithm>
#include <cstring>

namespace sdl {

namespace {

constexpr int Channels = 2;
// Bytes read from the file at a time: about a tenth of a second of CD-quality stereo.
constexpr std::size_t PieceBytes = 16384;

std::uint32_t U32(const std::uint8_t* bytes) {
    // The top byte is made unsigned before its shift: as a plain int, 128 or more shifted by 24
    // would not fit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// The SDL sample format of a WAV's format tag and bits per sample; 0 for none we read.
SDL_AudioFormat Format(std::uint16_t tag, std::uint16_t bits) {
    constexpr std::uint16_t Pcm = 1, Float = 3;
    if (tag == Pcm && bits == 8) {
        return AUDIO_U8;
    }
    if (tag == Pcm && bits == 16) {
        return AUDIO_S16LSB;
    }
    if (tag == Pcm && bits == 32) {
        return AUDIO_S32LSB;
    }
    if (tag == Float && bits == 32) {
        return AUDIO_F32LSB;
    }
    return 0;
}

}  // namespace

WavFileReader::WavFileReader(const std::filesystem::path& file, int rate)
    : m_file(SDL_RWFromFile(file.string().c_str(), "rb")) {
    if (m_file == nullptr || !ReadHeader()) {
        return;
    }
    m_converter = SDL_NewAudioStream(m_source.format, m_source.channels, m_source.freq,
                                     AUDIO_F32SYS, Channels, rate);
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(m_source.format) / 8 * m_source.channels;
    // Rounded down to whole frames, so that no piece splits one: six channels of 16 bits make
    // 12-byte frames, and 16384 becomes 1365 × 12 = 16380.
    m_piece.resize(PieceBytes / frameBytes * frameBytes);
}

WavFileReader::~WavFileReader() {
    if (m_converter != nullptr) {
        SDL_FreeAudioStream(m_converter);
    }
    if (m_file != nullptr) {
        SDL_RWclose(m_file);
    }
}

bool WavFileReader::ReadHeader() {
    std::uint8_t riff[12];
    if (SDL_RWread(m_file, riff, 1, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return false;
    }
    // Chunks in any order; the samples start at "data", after "fmt ".
    bool hasFormat = false;
    std::uint8_t header[8];
    while (SDL_RWread(m_file, header, 1, 8) == 8) {
        const std::int64_t size = U32(header + 4);
        // Worked out before the body is read, so the seek below lands on the next chunk however
        // much of this one was used. Chunks are padded to an even length: a size of 5 skips 6
        // bytes.
        const std::int64_t next = SDL_RWtell(m_file) + size + (size & 1);
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            std::uint8_t format[16];
            if (SDL_RWread(m_file, format, 1, 16) != 16) {
                return false;
            }
            m_source.format = Format(U16(format), U16(format + 14));
            m_source.channels = static_cast<std::uint8_t>(U16(format + 2));
            m_source.freq = static_cast<int>(U32(format + 4));
            hasFormat = m_source.format != 0 && m_source.channels > 0 && m_source.freq > 0;
        } else if (std::memcmp(header, "data", 4) == 0) {
            const std::int64_t frameBytes =
                hasFormat ? SDL_AUDIO_BITSIZE(m_source.format) / 8 * m_source.channels : 0;
            const std::int64_t fileEnd = SDL_RWsize(m_file);
            m_dataStart = SDL_RWtell(m_file);
            // A file cut short plays what it holds.
            m_dataSize = std::min(size, fileEnd - m_dataStart);
            // An incomplete last frame is dropped, or the channels would shift at the loop: 1003
            // bytes of 4-byte frames become 1000.
            m_dataSize -= frameBytes > 0 ? m_dataSize % frameBytes : 0;
            // Empty data must be refused here: Feed would succeed without adding anything, and
            // Read would never end.
            return hasFormat && m_dataSize > 0;
        }
        if (SDL_RWseek(m_file, next, RW_SEEK_SET) < 0) {
            return false;
        }
    }
    return false;
}

bool WavFileReader::Read(std::span<float> samples) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(samples.data());
    const int wanted = static_cast<int>(samples.size_bytes());
    int got = 0;
    while (open() && got < wanted) {
        // The converter may give less than asked, or nothing, until enough has been fed, hence the
        // loop.
        const int n = SDL_AudioStreamGet(m_converter, bytes + got, wanted - got);
        if (n < 0) {
            break;
        }
        got += n;
        if (got < wanted && !Feed()) {
            break;
        }
    }
    // Zero bytes are 0.0f, so whatever was converted before a failure is kept and silence follows
    // it.
    std::memset(bytes + got, 0, static_cast<std::size_t>(wanted - got));
    return got == wanted;
}

bool WavFileReader::Feed() {
    // The converter is neither flushed nor cleared here, so the last frames and the first pass
    // through it as one unbroken stream.
    if (m_dataRead == m_dataSize) {
        if (SDL_RWseek(m_file, m_dataStart, RW_SEEK_SET) < 0) {
            return false;
        }
        m_dataRead = 0;
    }
    const auto size =
        static_cast<std::size_t>(std::min<std::int64_t>(m_dataSize - m_dataRead, m_piece.size()));
    const std::size_t read = SDL_RWread(m_file, m_piece.data(), 1, size);
    m_dataRead += static_cast<std::int64_t>(read);
    return read == size &&
           SDL_AudioStreamPut(m_converter, m_piece.data(), static_cast<int>(read)) == 0;
}

}  // namespace sdl
