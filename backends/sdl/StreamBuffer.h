// A ring of stereo float frames between one writer thread, which reads a sound from its file,
// and the sound thread, which plays it: neither ever waits for the other. When the sound thread
// has taken the ring below half full it wakes the writer once (WaitForRoom returns), so the
// writer wakes about twice for each ring of sound played, not on every buffer. Frames missing
// when the sound thread reads are silence. Close wakes the writer for good.
#pragma once

#include <atomic>
#include <cstddef>
#include <semaphore>
#include <span>
#include <vector>

namespace sdl {

class StreamBuffer {
public:
    static constexpr int Channels = 2;

    explicit StreamBuffer(std::size_t frames);

    std::size_t capacity() const { return m_capacity; }
    std::size_t FilledFrames() const;

    // ---- Writer
    std::size_t FreeFrames() const { return m_capacity - FilledFrames(); }
    // Appends as many whole frames of `samples` as there is room for; returns how many.
    std::size_t Write(std::span<const float> samples);
    // Blocks until the reader asks for more or the ring is closed; false once closed.
    bool WaitForRoom();
    void Close();

    // ---- Reader (never blocks)
    // Takes up to `samples.size() / Channels` frames into `samples`; returns how many.
    std::size_t Read(std::span<float> samples);
    // Drops up to `count` frames, as if read; returns how many.
    std::size_t Skip(std::size_t count);

private:
    std::size_t Take(float* samples, std::size_t count);

    std::size_t m_capacity;
    std::vector<float> m_samples;
    // Frames written and read since the start; their difference is what the ring holds.
    std::atomic<std::size_t> m_written{0};
    std::atomic<std::size_t> m_read{0};
    std::atomic<bool> m_roomAsked{false};
    std::atomic<bool> m_closed{false};
    std::counting_semaphore<2> m_room{0};
};

}  // namespace sdl
