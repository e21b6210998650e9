// A mixing buffer of a fixed length that notes are added into, then handed out as a Sound. A cut
// track drops whatever rings past its end (its maker fades the end out). A loop track is circular:
// whatever rings past its end is added back at its start, so that when the game repeats it, the
// last sample flows into the first as if the piece had been playing all along. Makers of sounds
// create one track per sound, mix into it, and call ToSound once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/synth/Sound.h"

namespace synth {

class Track {
public:
    enum class Wrap { CUT, LOOP };

    // A track of `channels` (1 or 2), `frames` long.
    Track(int channels, Wrap wrap, std::size_t frames);

    int channels() const { return m_channels; }
    Wrap wrap() const { return m_wrap; }
    std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }

    // Adds a mono note starting at `startFrame`, scaled by `gain` and placed at `pan` (-1 left,
    // 0 centre, +1 right, at equal power; a mono track ignores it). A loop takes any start and
    // any length, wrapping as often as needed; a cut track keeps only what falls inside it.
    void Mix(std::span<const float> note, std::int64_t startFrame, double gain, double pan = 0.0);

    Sound ToSound() const { return Sound(m_channels, m_samples); }

private:
    int m_channels;
    Wrap m_wrap;
    std::vector<float> m_samples;
};

}  // namespace synth
