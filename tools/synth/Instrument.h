// One voice of the synthesizer: a patch of sine partials (additive), an optional frequency
// modulator that brightens the strike and fades, a soft attack, per-partial decays, a release
// once the note is let go, a pitch glide and vibrato, and a low-pass at the end. Rendering a note
// gives a mono buffer that starts at silence and rings out to silence; tracks place it in time and
// space. Instruments are plain values, made once by the sound that uses them.
#pragma once

#include <vector>

namespace synth {

class Instrument {
public:
    struct Partial {
        double ratio = 1.0;  // frequency, as a multiple of the note's
        double level = 1.0;  // relative loudness
        double decay = 1.0;  // seconds to fall by 1/e while the note is held; 0 never falls
    };

    struct Patch {
        std::vector<Partial> partials;
        double attack = 0.005;      // seconds of the raised-cosine rise from silence
        double sustain = 0.0;       // level the decay settles on while held: 0 for struck sounds
        double release = 0.1;       // seconds to fall by 1/e after the note is let go
        double fmRatio = 0.0;       // modulator frequency as a multiple of the note's; 0 is no FM
        double fmIndex = 0.0;       // modulation depth at the strike, at full velocity
        double fmDecay = 0.05;      // seconds for the modulation to fall by 1/e
        double glide = 0.0;         // semitones the pitch starts away from the note
        double glideTime = 0.05;    // seconds for the glide to fall by 1/e
        double vibratoRate = 0.0;   // hertz
        double vibratoDepth = 0.0;  // semitones
        double cutoff = 8000.0;     // low-pass, hertz
        double cutoffByVelocity = 0.0;  // extra cutoff, hertz, at full velocity
    };

    explicit Instrument(Patch patch);

    const Patch& patch() const { return m_patch; }

    // A note of `frequency` held for `holdSeconds`, at `velocity` in 0..1, rendered until it has
    // faded below hearing (-60 dB of its start), then brought exactly to zero.
    std::vector<float> Render(double frequency, double holdSeconds, double velocity) const;

    // The frequency of a MIDI note number (69 is A4, 440 Hz).
    static double NoteFrequency(double midiNote);

private:
    double RingSeconds(double holdSeconds) const;

    Patch m_patch;
};

}  // namespace synth
