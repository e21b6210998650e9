#include "tools/synth/LowPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

LowPass::LowPass(double cutoffHz, double sampleRate) {
    // A cutoff at or past Nyquist would make the filter unstable; just under it is transparent
    // enough for our voices.
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate);
    const double omega = 2.0 * std::numbers::pi * cutoff / sampleRate;
    constexpr double butterworthQ = 1.0 / std::numbers::sqrt2;
    const double alpha = std::sin(omega) / (2.0 * butterworthQ);
    const double cosine = std::cos(omega);
    const double a0 = 1.0 + alpha;
    m_b0 = (1.0 - cosine) / 2.0 / a0;
    m_b1 = (1.0 - cosine) / a0;
    m_b2 = m_b0;
    m_a1 = -2.0 * cosine / a0;
    m_a2 = (1.0 - alpha) / a0;
}

float LowPass::Process(float input) {
    const double x = input;
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return static_cast<float>(y);
}

void LowPass::Process(std::span<float> samples) {
    for (float& value : samples) {
        value = Process(value);
    }
}

}  // namespace synth
