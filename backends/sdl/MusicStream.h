// A looping WAV file played as it is read: a reader thread keeps a ring of about 0.75 s of
// frames filled ahead of the sound thread, so starting the music reads only its first ring
// (never the whole file) and the sound thread never waits on the disk. The thread sleeps
// until the ring is half played, waking about three times a second. Made on the main thread
// when the music starts and destroyed there, after the mixer has let go of `buffer()`.
#pragma once

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "backends/sdl/StreamBuffer.h"
#include "backends/sdl/WavFileReader.h"

namespace sdl {

class MusicStream {
public:
    static constexpr std::size_t RingFrames = 32768;

    // Null when `file` cannot be streamed (missing, or no WAV this reader knows).
    static std::unique_ptr<MusicStream> Open(const std::filesystem::path& file, int rate);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    StreamBuffer& buffer() { return m_buffer; }

private:
    MusicStream(const std::filesystem::path& file, int rate);
    void Fill();
    void Run();

    WavFileReader m_reader;
    StreamBuffer m_buffer{RingFrames};
    std::vector<float> m_piece;
    std::thread m_thread;
};

}  // namespace sdl
