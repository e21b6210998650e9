// A two-pole low-pass filter (Butterworth, 12 dB per octave) that takes the glassy edge off a
// voice. Each note is filtered on its own, from rest, before it is mixed, so that the filter never
// has to know about a loop's wrap-around: a note starts silent and the filter starts silent with
// it.
#pragma once

#include <span>

namespace synth {

class LowPass {
public:
    LowPass(double cutoffHz, double sampleRate);

    float Process(float input);
    // Filters a whole buffer in place, carrying the filter's state through it.
    void Process(std::span<float> samples);

private:
    double m_b0 = 1.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};

}  // namespace synth
