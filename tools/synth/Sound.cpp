/*
 * Checks, measures and finishes interleaved audio in place. The constructor admits only whole
 * frames of one or two channels, and the per-channel loops rely on that when they index by frame
 * and channel. Finishing steps change the samples they are given, so their order matters: a peak
 * set before the offset is removed or the edges are faded may no longer hold afterwards.
 */
#include "tools/synth/Sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace synth {

Sound::Sound(int channels, std::vector<float> samples)
    : m_channels(channels), m_samples(std::move(samples)) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("a sound has one or two channels");
    }
    // Reads the member because the parameter has been moved from. The channel check above must
    // come first, or a count of zero would be the divisor here.
    if (m_samples.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("a sound's samples must hold whole frames");
    }
}

float Sound::Peak() const {
    float peak = 0.0f;
    for (float value : m_samples) {
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

void Sound::NormalizePeak(double decibels) {
    const float peak = Peak();
    // Silence has no peak to scale from, and dividing by it would fail, so a silent or empty sound
    // stays as it is.
    if (peak <= 0.0f) {
        return;
    }
    // Levels below full scale are negative: -20 dB is an amplitude of 0.1, so a peak of 0.5 gives
    // a gain of 0.2.
    const float gain = static_cast<float>(std::pow(10.0, decibels / 20.0)) / peak;
    for (float& value : m_samples) {
        value *= gain;
    }
}

void Sound::RemoveOffset() {
    const std::size_t count = frames();
    if (count == 0) {
        return;
    }
    // Each channel has its own mean, summed in double so that a long sound doesn't lose small
    // values to rounding.
    for (int channel = 0; channel < m_channels; ++channel) {
        double sum = 0.0;
        for (std::size_t frame = 0; frame < count; ++frame) {
            sum += sample(frame, channel);
        }
        const float mean = static_cast<float>(sum / static_cast<double>(count));
        for (std::size_t frame = 0; frame < count; ++frame) {
            m_samples[frame * static_cast<std::size_t>(m_channels) +
                      static_cast<std::size_t>(channel)] -= mean;
        }
    }
}

void Sound::FadeEdges(double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t count = frames();
    const auto ramp = [&](double seconds, bool atStart) {
        const std::size_t length =
            std::min(count, static_cast<std::size_t>(std::lround(seconds * SampleRate)));
        for (std::size_t i = 0; i < length; ++i) {
            // The edge sample itself is exactly silent; the ramp reaches 1 just past its end.
            const double x = static_cast<double>(i) / static_cast<double>(length);
            // With a length of 4 the gains are 0, 0.146, 0.5 and 0.854. The fade-out uses the same
            // values counted back from the last frame. Where the two ramps overlap in a short
            // sound, both gains apply.
            const float gain = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
            const std::size_t frame = atStart ? i : count - 1 - i;
            for (int channel = 0; channel < m_channels; ++channel) {
                m_samples[frame * static_cast<std::size_t>(m_channels) +
                          static_cast<std::size_t>(channel)] *= gain;
            }
        }
    };
    ramp(fadeInSeconds, true);
    ramp(fadeOutSeconds, false);
}

}  // namespace synth
