// A finished piece of audio: interleaved floating-point frames at a fixed sample rate, one or two
// channels, full scale at ±1. The synthesizer's tracks hand one out when mixing is done; the
// finishing steps below are applied by the sound's maker in the order it needs (a one-shot is
// faded at its edges, a loop only has its offset removed, since its ends must meet), and the WAV
// writer reads it last.
#pragma once

#include <cstddef>
#include <vector>

namespace synth {

class Sound {
public:
    static constexpr int SampleRate = 44100;

    Sound(int channels, std::vector<float> samples);

    int channels() const { return m_channels; }
    std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    double seconds() const { return static_cast<double>(frames()) / SampleRate; }
    float sample(std::size_t frame, int channel) const {
        return m_samples[frame * static_cast<std::size_t>(m_channels) +
                         static_cast<std::size_t>(channel)];
    }
    const std::vector<float>& samples() const { return m_samples; }

    // ---- Measures
    float Peak() const;

    // ---- Finishing
    // Scales the whole sound so that its loudest sample sits at `decibels` below full scale.
    void NormalizePeak(double decibels);
    // Subtracts each channel's mean; a loop stays seamless, since every sample moves alike.
    void RemoveOffset();
    // Raised-cosine ramps from and to silence, so that a one-shot never starts or stops with a
    // click whatever its notes do at the edges.
    void FadeEdges(double fadeInSeconds, double fadeOutSeconds);

private:
    int m_channels;
    std::vector<float> m_samples;
};

}  // namespace synth
