#include "backends/sdl/MusicStream.h"

namespace sdl {

namespace {

// Frames read in one go: the ring is refilled in a few of these when it is half played.
constexpr std::size_t PieceFrames = 4096;

}  // namespace

std::unique_ptr<MusicStream> MusicStream::Open(const std::filesystem::path& file, int rate) {
    std::unique_ptr<MusicStream> stream(new MusicStream(file, rate));
    if (!stream->m_reader.open()) {
        return nullptr;
    }
    stream->Fill();
    stream->m_thread = std::thread([raw = stream.get()] { raw->Run(); });
    return stream;
}

MusicStream::MusicStream(const std::filesystem::path& file, int rate)
    : m_reader(file, rate), m_piece(PieceFrames * StreamBuffer::Channels) {}

MusicStream::~MusicStream() {
    m_buffer.Close();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void MusicStream::Fill() {
    while (m_buffer.FreeFrames() >= PieceFrames) {
        m_reader.Read(m_piece);
        m_buffer.Write(m_piece);
    }
}

void MusicStream::Run() {
    while (m_buffer.WaitForRoom()) {
        Fill();
    }
}

}  // namespace sdl
