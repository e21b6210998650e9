/*
 * Passes stereo frames through a ring by two counts that only grow: Write advances m_written, Read
 * and Skip advance m_read through Take, and a count modulo the capacity gives the slot. Each count
 * is stored by one side only, so no lock is needed. A semaphore carries wake-ups from Take and
 * Close to WaitForRoom.
 */
#include "backends/sdl/StreamBuffer.h"

#include <algorithm>

namespace sdl {

StreamBuffer::StreamBuffer(std::size_t frames)
    : m_capacity(frames), m_samples(frames * Channels, 0.0f) {}

std::size_t StreamBuffer::FilledFrames() const {
    return m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire);
}

std::size_t StreamBuffer::Write(std::span<const float> samples) {
    const std::size_t written = m_written.load(std::memory_order_relaxed);
    const std::size_t count = std::min(samples.size() / Channels, FreeFrames());
    for (std::size_t i = 0; i < count; ++i) {
        // With a capacity of 4 and 6 frames written, the next goes to slot 2, samples 4 and 5.
        const std::size_t at = (written + i) % m_capacity * Channels;
        m_samples[at] = samples[i * Channels];
        m_samples[at + 1] = samples[i * Channels + 1];
    }
    // Stored after the copy, so a reader that sees the new count also sees its samples.
    m_written.store(written + count, std::memory_order_release);
    return count;
}

bool StreamBuffer::WaitForRoom() {
    if (!m_closed.load(std::memory_order_acquire)) {
        m_room.acquire();
    }
    // Asked again only from here on, so a request made while the writer fills is not lost.
    m_roomAsked.store(false, std::memory_order_release);
    return !m_closed.load(std::memory_order_acquire);
}

void StreamBuffer::Close() {
    // Set before the release, so the woken writer finds the ring closed.
    m_closed.store(true, std::memory_order_release);
    m_room.release();
}

std::size_t StreamBuffer::Read(std::span<float> samples) {
    return Take(samples.data(), samples.size() / Channels);
}

std::size_t StreamBuffer::Skip(std::size_t count) {
    return Take(nullptr, count);
}

std::size_t StreamBuffer::Take(float* samples, std::size_t count) {
    const std::size_t read = m_read.load(std::memory_order_relaxed);
    const std::size_t taken = std::min(count, m_written.load(std::memory_order_acquire) - read);
    if (samples != nullptr) {
        for (std::size_t i = 0; i < taken; ++i) {
            const std::size_t at = (read + i) % m_capacity * Channels;
            samples[i * Channels] = m_samples[at];
            samples[i * Channels + 1] = m_samples[at + 1];
        }
    }
    // Gives the slots back only once they are copied out; the writer may overwrite them from here
    // on.
    m_read.store(read + taken, std::memory_order_release);
    // The exchange lets one request through until WaitForRoom clears the flag, so further reads
    // below half add no releases.
    if (FilledFrames() < m_capacity / 2 && !m_roomAsked.exchange(true, std::memory_order_acq_rel)) {
        m_room.release();
    }
    return taken;
}

}  // namespace sdl
