// A piece of music written in bars and beats and rendered as a seamless stereo loop. The tempo
// must give a whole number of samples per beat (at 44100 Hz: 100, 105, 90, ... beats per minute),
// so that the loop is an exact whole number of samples for its whole bars and every note on a
// sixteenth lands on an exact sample. Notes that ring past the last bar are wrapped around onto
// the first (see Track), so the game can repeat the file end to start without a click. The maker
// of the music adds its parts, then calls Render once.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/synth/Instrument.h"
#include "tools/synth/Sound.h"

namespace synth {

class MusicLoop {
public:
    struct Note {
        double beat = 0.0;  // from the start of the loop; quarter beats land on exact samples
        double midiNote = 60.0;
        double beats = 1.0;     // how long the note is held
        double velocity = 0.8;  // 0..1
    };

    struct Part {
        Instrument instrument;
        double gain = 1.0;
        double pan = 0.0;        // -1 left .. +1 right
        double panSpread = 0.0;  // notes of a chord fan out by this much around `pan`
        std::vector<Note> notes;
    };

    MusicLoop(int beatsPerMinute, int beatsPerBar, int bars);

    std::size_t framesPerBeat() const { return m_framesPerBeat; }
    std::size_t frames() const;
    double seconds() const { return static_cast<double>(frames()) / Sound::SampleRate; }

    void AddPart(Part part);

    // Mixes every part into one circular stereo buffer, removes its offset and sets its peak.
    Sound Render(double peakDecibels) const;

private:
    std::size_t m_framesPerBeat;
    int m_beatsPerBar;
    int m_bars;
    std::vector<Part> m_parts;
};

}  // namespace synth
