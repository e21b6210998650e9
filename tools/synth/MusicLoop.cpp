/*
 * Turns notes timed in beats into sample positions and mixes them into one circular stereo track.
 * The constructor fixes the beat grid, and the loop's length follows from that grid alone, not
 * from the notes. Rendering reads the parts without changing them, so each call starts from an
 * empty track and covers the parts added before it.
 */
#include "tools/synth/MusicLoop.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "tools/synth/Track.h"

namespace synth {

MusicLoop::MusicLoop(int beatsPerMinute, int beatsPerBar, int bars)
    : m_framesPerBeat(0), m_beatsPerBar(beatsPerBar), m_bars(bars) {
    constexpr int framesPerMinute = 60 * Sound::SampleRate;
    // The factor 4 asks for whole sixteenths, not just whole beats: at 100 beats per minute one is
    // 6615 samples, while at 120 it would be 5512.5, so that tempo throws.
    if (beatsPerMinute <= 0 || framesPerMinute % (beatsPerMinute * 4) != 0) {
        throw std::invalid_argument("a tempo of " + std::to_string(beatsPerMinute) +
                                    " beats per minute gives no whole number of samples per "
                                    "sixteenth; pick one like 90, 100 or 105");
    }
    if (beatsPerBar <= 0 || bars <= 0) {
        throw std::invalid_argument("a music loop needs at least one bar of at least one beat");
    }
    m_framesPerBeat = static_cast<std::size_t>(framesPerMinute / beatsPerMinute);
}

std::size_t MusicLoop::frames() const {
    return m_framesPerBeat * static_cast<std::size_t>(m_beatsPerBar) *
           static_cast<std::size_t>(m_bars);
}

void MusicLoop::AddPart(Part part) {
    m_parts.push_back(std::move(part));
}

Sound MusicLoop::Render(double peakDecibels) const {
    Track track(2, Track::Wrap::LOOP, frames());
    const double secondsPerBeat = static_cast<double>(m_framesPerBeat) / Sound::SampleRate;
    for (const Part& part : m_parts) {
        // Notes struck together form a chord: they fan out across the stereo field from left to
        // right in the order they are written.
        std::map<double, int> chordSizes;
        // Sizes are counted ahead because a note's place in the fan depends on the whole chord.
        // Only exactly equal beats count as one chord.
        for (const Note& note : part.notes) {
            ++chordSizes[note.beat];
        }
        std::map<double, int> chordPlaces;
        for (const Note& note : part.notes) {
            const int size = chordSizes[note.beat];
            const int place = chordPlaces[note.beat]++;
            // Three notes get fans of -1, 0 and 1; with a pan of 0.2 and a spread of 0.5 they sit
            // at -0.3, 0.2 and 0.7. A lone note keeps the part's pan, which also avoids dividing
            // by zero.
            const double fan = size > 1 ? (2.0 * place / (size - 1) - 1.0) : 0.0;
            const std::vector<float> rendered =
                part.instrument.Render(Instrument::NoteFrequency(note.midiNote),
                                       note.beats * secondsPerBeat, note.velocity);
            const auto start = static_cast<std::int64_t>(
                std::llround(note.beat * static_cast<double>(m_framesPerBeat)));
            track.Mix(rendered, start, part.gain, part.pan + part.panSpread * fan);
        }
    }
    Sound sound = track.ToSound();
    // The offset goes first, since subtracting it shifts the peak that the next step sets.
    sound.RemoveOffset();
    sound.NormalizePeak(peakDecibels);
    return sound;
}

}  // namespace synth
