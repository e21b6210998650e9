/*
 * Adds mono notes into a zeroed buffer of interleaved frames whose length never changes. Mixing
 * first turns gain and pan into one factor per channel, then either walks the buffer as a ring or
 * clips the note to it. Notes sum without any limit, so the result can pass full scale until a
 * later step sets its level.
 */
#include "tools/synth/Track.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace synth {

Track::Track(int channels, Wrap wrap, std::size_t frames)
    : m_channels(channels),
      m_wrap(wrap),
      m_samples(frames * static_cast<std::size_t>(channels), 0.0f) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("a track has one or two channels");
    }
    // A looped mix takes remainders by this length, so it can't be zero.
    if (frames == 0) {
        throw std::invalid_argument("a track needs a length of at least one frame");
    }
}

void Track::Mix(std::span<const float> note, std::int64_t startFrame, double gain, double pan) {
    const auto channels = static_cast<std::size_t>(m_channels);
    float gains[2] = {static_cast<float>(gain), static_cast<float>(gain)};
    if (m_channels == 2) {
        // Maps pan -1..1 to an angle of 0 to a quarter turn. The squares of cosine and sine add up
        // to 1, which keeps the power constant; at the centre both channels get about 0.707 of the
        // gain.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        gains[0] = static_cast<float>(gain * std::cos(angle));
        gains[1] = static_cast<float>(gain * std::sin(angle));
    }
    const auto length = static_cast<std::int64_t>(frames());
    const auto add = [&](std::size_t frame, float value) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            m_samples[frame * channels + channel] += value * gains[channel];
        }
    };

    if (m_wrap == Wrap::LOOP) {
        // The remainder of a negative start is negative or zero, hence the added length: with 10
        // frames, a start of -3 gives -3, then 7.
        auto frame = static_cast<std::size_t>(((startFrame % length) + length) % length);
        for (float value : note) {
            add(frame, value);
            if (++frame == static_cast<std::size_t>(length)) {
                frame = 0;
            }
        }
        return;
    }
    const auto noteLength = static_cast<std::int64_t>(note.size());
    // Both bounds are indexes into the note. In a track of 100 frames, a note of 20 starting at -5
    // plays its samples 5 to 19, and one starting at 90 plays 0 to 9. A note wholly outside leaves
    // an empty range.
    const std::int64_t first = std::max<std::int64_t>(0, -startFrame);
    const std::int64_t last = std::min(noteLength, length - startFrame);
    for (std::int64_t i = first; i < last; ++i) {
        add(static_cast<std::size_t>(startFrame + i), note[static_cast<std::size_t>(i)]);
    }
}

}  // namespace synth
