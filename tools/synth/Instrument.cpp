#include "tools/synth/Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "tools/synth/LowPass.h"
#include "tools/synth/Sound.h"

namespace synth {

namespace {

// -60 dB: the tail is cut where it is a thousandth of its start. The mixes keep each voice 20 dB
// or more below full scale, so the cut lies some 80 dB down, far under the other notes.
constexpr double TailLevel = 1e-3;
constexpr double TailFadeSeconds = 0.004;
constexpr double InaudibleLevel = 1e-6;
constexpr double SettledSemitones = 1e-6;
constexpr std::size_t RenormalizeEvery = 1024;
constexpr double TwoPi = 2.0 * std::numbers::pi;

}  // namespace

Instrument::Instrument(Patch patch) : m_patch(std::move(patch)) {
    if (m_patch.partials.empty()) {
        throw std::invalid_argument("an instrument needs at least one partial");
    }
    if (m_patch.attack <= 0.0 || m_patch.release <= 0.0) {
        throw std::invalid_argument("an instrument's attack and release must be positive");
    }
}

double Instrument::NoteFrequency(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

double Instrument::RingSeconds(double holdSeconds) const {
    const double fall = -std::log(TailLevel);
    double longestDecay = 0.0;
    bool sustains = m_patch.sustain > 0.0;
    for (const Partial& partial : m_patch.partials) {
        if (partial.decay <= 0.0) {
            sustains = true;
        }
        longestDecay = std::max(longestDecay, partial.decay);
    }
    const double released = m_patch.attack + holdSeconds + m_patch.release * fall;
    if (sustains) {
        return released;
    }
    // A struck sound that dies away before it is let go needs no release tail.
    return std::min(released, m_patch.attack + longestDecay * fall);
}

std::vector<float> Instrument::Render(double frequency, double holdSeconds, double velocity) const {
    const double rate = Sound::SampleRate;
    const double nyquistGuard = 0.45 * rate;
    const auto frames = static_cast<std::size_t>(std::ceil(RingSeconds(holdSeconds) * rate)) + 1;
    std::vector<float> out(frames, 0.0f);

    const Patch& p = m_patch;
    double levelSum = 0.0;
    for (const Partial& partial : p.partials) {
        levelSum += partial.level;
    }
    const double gain = velocity / levelSum;

    // Every decay is an exponential, so each is kept as a running value times a fixed step per
    // sample rather than an exp() per sample. While the pitch is steady each partial's phase is a
    // unit vector turned by a fixed rotation, which spares the sine calls that would otherwise be
    // most of the work: the music has hundreds of notes, some ringing for seconds.
    const auto stepOf = [rate](double seconds) { return std::exp(-1.0 / (seconds * rate)); };
    struct Running {
        double level = 0.0;  // the partial's share of the note
        double fall = 1.0;
        double step = 1.0;
        double phase = 0.0;                   // while the pitch bends
        double cosine = 1.0, sine = 0.0;      // while it is steady
        double turnCos = 1.0, turnSin = 0.0;  // one sample's turn at the steady pitch
        bool audible = true;                  // under Nyquist, with room to spare
    };
    std::vector<Running> partials(p.partials.size());
    for (std::size_t k = 0; k < partials.size(); ++k) {
        const Partial& partial = p.partials[k];
        Running& running = partials[k];
        running.level = partial.level * gain;
        running.step = partial.decay > 0.0 ? stepOf(partial.decay) : 1.0;
        const double turn = TwoPi * frequency * partial.ratio / rate;
        running.turnCos = std::cos(turn);
        running.turnSin = std::sin(turn);
        running.audible = frequency * partial.ratio < nyquistGuard;
    }
    double modulatorPhase = 0.0;
    double modulatorDepth = p.fmIndex * (0.4 + 0.6 * velocity);
    const double modulatorStep = stepOf(p.fmDecay);
    double glide = p.glide;
    const double glideStep = stepOf(p.glideTime);
    bool steady = glide == 0.0 && p.vibratoDepth <= 0.0;
    double release = 1.0;
    const double releaseStep = stepOf(p.release);
    const auto holdFrames = static_cast<std::size_t>(holdSeconds * rate);

    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = frequency;
        if (!steady) {
            double semitones = glide;
            glide *= glideStep;
            if (p.vibratoDepth > 0.0) {
                semitones += p.vibratoDepth * std::sin(TwoPi * p.vibratoRate * t);
            } else if (std::abs(glide) < SettledSemitones) {
                // The glide has arrived: from the next sample on the phases just turn.
                steady = true;
                for (Running& running : partials) {
                    running.cosine = std::cos(running.phase);
                    running.sine = std::sin(running.phase);
                }
            }
            f *= std::exp2(semitones / 12.0);
        }
        double modulation = 0.0;
        if (modulatorDepth > InaudibleLevel) {
            modulation = modulatorDepth * std::sin(modulatorPhase);
            modulatorDepth *= modulatorStep;
            modulatorPhase = std::fmod(modulatorPhase + TwoPi * f * p.fmRatio / rate, TwoPi);
        }
        const double modulationCos = modulation != 0.0 ? std::cos(modulation) : 1.0;
        const double modulationSin = modulation != 0.0 ? std::sin(modulation) : 0.0;

        double value = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            Running& running = partials[k];
            const double level = p.sustain + (1.0 - p.sustain) * running.fall;
            running.fall *= running.step;
            // A struck bar's upper partials are gone long before its fundamental; skipping
            // them changes nothing that a 16-bit file could hold.
            const bool heard = running.audible && level > InaudibleLevel;
            if (steady) {
                if (heard) {
                    value += running.level * level *
                             (running.sine * modulationCos + running.cosine * modulationSin);
                }
                const double cosine =
                    running.cosine * running.turnCos - running.sine * running.turnSin;
                running.sine = running.sine * running.turnCos + running.cosine * running.turnSin;
                running.cosine = cosine;
            } else {
                if (heard) {
                    value += running.level * level * std::sin(running.phase + modulation);
                }
                running.phase =
                    std::fmod(running.phase + TwoPi * f * p.partials[k].ratio / rate, TwoPi);
            }
        }
        if (steady && i % RenormalizeEvery == 0) {
            // Rounding slowly lengthens or shortens the turning vectors; put them back on the
            // unit circle now and then.
            for (Running& running : partials) {
                const double length = std::hypot(running.cosine, running.sine);
                running.cosine /= length;
                running.sine /= length;
            }
        }
        const double attack =
            t >= p.attack ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / p.attack);
        out[i] = static_cast<float>(value * attack * release);
        if (i >= holdFrames) {
            release *= releaseStep;
        }
    }

    LowPass filter(p.cutoff + p.cutoffByVelocity * velocity, rate);
    filter.Process(out);

    // The filter's own ring and the -60 dB cut both leave a little; a few milliseconds of fade
    // bring the very last sample to zero.
    const auto fade = std::min(frames, static_cast<std::size_t>(TailFadeSeconds * rate));
    for (std::size_t i = 0; i < fade; ++i) {
        out[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return out;
}

}  // namespace synth
