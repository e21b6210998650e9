#include "tools/synth/GameSounds.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "tools/synth/Instrument.h"
#include "tools/synth/MusicLoop.h"
#include "tools/synth/Track.h"
#include "tools/synth/WavFile.h"

namespace synth {

namespace {

// ---- Note names (MIDI numbers), as the scores below are written
constexpr double E2 = 40, F2 = 41, G2 = 43, A2 = 45;
constexpr double C3 = 48, D3 = 50, G3 = 55, A3 = 57, B3 = 59;
constexpr double C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, B4 = 71;
constexpr double C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83;
constexpr double C6 = 84, E6 = 88, G6 = 91, A6 = 93;
constexpr double C7 = 96, D7 = 98, E7 = 100, G7 = 103;
constexpr double REST = -1;

// ---- The mix: each sound's peak, in dB below full scale. The won fanfare is the loudest moment
// of a level, a correct drop is heard over a wrong one, a click stands clearly above the music,
// and the small answers to a touch (pick-up, landing, "not yet") stay soft.
constexpr double WonPeak = -3.2;
constexpr double AcceptPeak = -6.5;
constexpr double WrongPeak = -13.0;
constexpr double ClickPeak = -5.0;
constexpr double PickUpPeak = -11.0;
constexpr double LandPeak = -10.0;
constexpr double NotYetPeak = -13.8;
constexpr double MusicPeak = -13.8;

std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * Sound::SampleRate));
}

std::int64_t At(double seconds) {
    return static_cast<std::int64_t>(Frames(seconds));
}

// ---- Instruments

// A soft mallet on a wooden bar: a strong fundamental, the bar's fourth and tenth partials dying
// fast, and a short FM knock at the strike. The music's lead.
Instrument Marimba() {
    return Instrument({.partials = {{1.0, 1.0, 0.42}, {4.0, 0.28, 0.07}, {9.8, 0.06, 0.025}},
                       .attack = 0.004,
                       .release = 0.18,
                       .fmRatio = 3.0,
                       .fmIndex = 1.1,
                       .fmDecay = 0.018,
                       .cutoff = 3800.0,
                       .cutoffByVelocity = 1500.0});
}

// A round plucked bass. Its second and third harmonics let small phone speakers, which cannot
// play the fundamental, still carry the line.
Instrument Bass() {
    return Instrument({.partials = {{1.0, 1.0, 0.7}, {2.0, 0.45, 0.35}, {3.0, 0.15, 0.18}},
                       .attack = 0.01,
                       .release = 0.09,
                       .fmRatio = 1.0,
                       .fmIndex = 0.6,
                       .fmDecay = 0.05,
                       .cutoff = 900.0});
}

// A warm sustained pad: two slightly detuned copies beat slowly against each other, which keeps
// a held chord alive without any movement a child would notice.
Instrument Pad() {
    return Instrument(
        {.partials = {{1.0, 1.0, 2.0}, {1.0035, 0.8, 2.0}, {2.0, 0.25, 1.2}, {2.997, 0.08, 0.8}},
         .attack = 0.35,
         .sustain = 0.65,
         .release = 0.45,
         .cutoff = 1600.0});
}

// A small glockenspiel for the arpeggio and the sparkles: bright but brief.
Instrument Glockenspiel(double decay) {
    return Instrument(
        {.partials = {{1.0, 1.0, decay}, {2.0, 0.18, decay * 0.5}, {3.0, 0.05, decay * 0.25}},
         .attack = 0.003,
         .release = 0.08,
         .fmRatio = 2.0,
         .fmIndex = 0.5,
         .fmDecay = 0.015,
         .cutoff = 7000.0});
}

// The accept chime: a bell with a little shimmer (an inharmonic partial that dies quickly).
Instrument Chime() {
    return Instrument(
        {.partials = {{1.0, 1.0, 0.22}, {2.0, 0.3, 0.12}, {3.0, 0.1, 0.06}, {4.2, 0.05, 0.03}},
         .attack = 0.006,
         .release = 0.06,
         .fmRatio = 1.0,
         .fmIndex = 0.5,
         .fmDecay = 0.03,
         .cutoff = 7500.0});
}

// The wrong boop: a rounded, low hum that slides down into its note with a gentle wobble, like a
// friendly "uh-oh" rather than a buzzer.
Instrument Boop() {
    return Instrument({.partials = {{1.0, 1.0, 0.3}, {2.0, 0.3, 0.15}, {3.0, 0.08, 0.08}},
                       .attack = 0.018,
                       .release = 0.035,
                       .glide = 1.5,
                       .glideTime = 0.06,
                       .vibratoRate = 9.0,
                       .vibratoDepth = 0.25,
                       .cutoff = 1300.0});
}

// The won fanfare's chord: a soft brass-like voice (FM that opens with the note) under the bells.
Instrument Horn() {
    return Instrument({.partials = {{1.0, 1.0, 0.0}, {2.0, 0.4, 0.9}, {3.0, 0.15, 0.6}},
                       .attack = 0.045,
                       .sustain = 0.55,
                       .release = 0.3,
                       .fmRatio = 1.0,
                       .fmIndex = 1.4,
                       .fmDecay = 0.25,
                       .vibratoRate = 5.0,
                       .vibratoDepth = 0.04,
                       .cutoff = 2400.0});
}

// The click: a tiny pop whose pitch drops an octave within a few milliseconds.
Instrument Pop() {
    return Instrument({.partials = {{1.0, 1.0, 0.018}, {2.0, 0.15, 0.008}},
                       .attack = 0.0012,
                       .release = 0.01,
                       .glide = 12.0,
                       .glideTime = 0.005,
                       .cutoff = 4000.0});
}

// A small wooden block struck softly: the landing of a picture, a dry "tock" with no ring, so it
// never blurs into the chime that follows a correct drop.
Instrument WoodBlock() {
    return Instrument({.partials = {{1.0, 1.0, 0.035}, {2.76, 0.35, 0.018}, {5.4, 0.1, 0.008}},
                       .attack = 0.0015,
                       .release = 0.02,
                       .fmRatio = 1.5,
                       .fmIndex = 0.8,
                       .fmDecay = 0.006,
                       .cutoff = 2600.0});
}

// The pick-up: a soft bubble whose pitch rises into its note, like a picture lifted off the
// board.
Instrument Bubble() {
    return Instrument({.partials = {{1.0, 1.0, 0.05}, {2.0, 0.12, 0.025}},
                       .attack = 0.004,
                       .release = 0.025,
                       .glide = -7.0,
                       .glideTime = 0.025,
                       .cutoff = 3500.0});
}

// "Not yet": a muffled, hollow hum that a locked level answers with, gentler than the wrong boop.
Instrument Hum() {
    return Instrument({.partials = {{1.0, 1.0, 0.12}, {3.0, 0.12, 0.05}},
                       .attack = 0.02,
                       .release = 0.04,
                       .glide = 0.6,
                       .glideTime = 0.03,
                       .cutoff = 900.0});
}

// ---- Scores

// Consecutive notes of (MIDI note or REST, beats) from `startBeat`, at a velocity that leans on
// the beats and lets the off-beats fall back.
struct Step {
    double midiNote;
    double beats;
};

void Phrase(std::vector<MusicLoop::Note>& notes, double startBeat,
            std::initializer_list<Step> steps) {
    double beat = startBeat;
    for (const Step& step : steps) {
        if (step.midiNote != REST) {
            const double inBar = std::fmod(beat, 4.0);
            const double velocity =
                inBar == 0.0 ? 0.9 : (std::fmod(inBar, 1.0) == 0.0 ? 0.78 : 0.66);
            notes.push_back({beat, step.midiNote, step.beats, velocity});
        }
        beat += step.beats;
    }
}

struct Chord {
    double beat;
    double beats;
    double bass;
    double voicing[3];  // close voicing around middle C, moving by the smallest steps
};

constexpr double ChordC[3] = {G3, C4, E4};
constexpr double ChordAm[3] = {A3, C4, E4};
constexpr double ChordF[3] = {A3, C4, F4};
constexpr double ChordG[3] = {G3, B3, D4};
constexpr double ChordDm[3] = {A3, D4, F4};
constexpr double ChordEm[3] = {G3, B3, E4};

Chord MakeChord(double beat, double beats, double bass, const double (&voicing)[3]) {
    return {beat, beats, bass, {voicing[0], voicing[1], voicing[2]}};
}

// Sixteen bars in C major at 100 beats per minute (38.4 s): A, A', a brighter B where a
// glockenspiel arpeggio joins, and A'' ending on G, which leads back to the first bar.
MusicLoop GameMusic() {
    constexpr int Bars = 16;
    MusicLoop music(100, 4, Bars);

    const std::vector<Chord> chords = {
        MakeChord(0, 4, C3, ChordC),    // bar 1
        MakeChord(4, 4, A2, ChordAm),   // bar 2
        MakeChord(8, 4, F2, ChordF),    // bar 3
        MakeChord(12, 4, G2, ChordG),   // bar 4
        MakeChord(16, 4, C3, ChordC),   // bar 5
        MakeChord(20, 4, A2, ChordAm),  // bar 6
        MakeChord(24, 2, D3, ChordDm),  // bar 7
        MakeChord(26, 2, G2, ChordG),   // bar 7
        MakeChord(28, 4, C3, ChordC),   // bar 8
        MakeChord(32, 4, F2, ChordF),   // bar 9
        MakeChord(36, 4, G2, ChordG),   // bar 10
        MakeChord(40, 4, E2, ChordEm),  // bar 11
        MakeChord(44, 4, A2, ChordAm),  // bar 12
        MakeChord(48, 4, F2, ChordF),   // bar 13
        MakeChord(52, 4, G2, ChordG),   // bar 14
        MakeChord(56, 2, C3, ChordC),   // bar 15
        MakeChord(58, 2, A2, ChordAm),  // bar 15
        MakeChord(60, 2, D3, ChordDm),  // bar 16
        MakeChord(62, 2, G2, ChordG),   // bar 16
    };

    std::vector<MusicLoop::Note> melody;
    Phrase(melody, 0,
           {
               {E5, 1},   {G5, 0.5}, {E5, 0.5}, {C5, 1},   {D5, 0.5},   {E5, 0.5},  // C
               {A5, 1},   {G5, 0.5}, {E5, 0.5}, {E5, 1},   {C5, 1},                 // Am
               {F5, 1},   {A5, 0.5}, {G5, 0.5}, {F5, 1},   {E5, 0.5},   {F5, 0.5},  // F
               {G5, 1.5}, {D5, 0.5}, {B4, 1},   {D5, 1},                            // G
               {E5, 1},   {G5, 0.5}, {E5, 0.5}, {C6, 1},   {G5, 1},                 // C
               {A5, 1},   {G5, 0.5}, {E5, 0.5}, {C5, 1},   {E5, 1},                 // Am
               {D5, 0.5}, {F5, 0.5}, {A5, 1},   {G5, 0.5}, {F5, 0.5},   {D5, 1},    // Dm G
               {C5, 1},   {E5, 0.5}, {G5, 0.5}, {C6, 1.5}, {REST, 0.5},             // C
               {A5, 1.5}, {G5, 0.5}, {F5, 1},   {A5, 1},                            // F
               {G5, 1.5}, {F5, 0.5}, {D5, 2},                                       // G
               {E5, 1},   {G5, 1},   {B5, 1},   {G5, 1},                            // Em
               {A5, 1.5}, {G5, 0.5}, {E5, 2},                                       // Am
               {F5, 0.5}, {G5, 0.5}, {A5, 1},   {C6, 1},   {A5, 1},                 // F
               {G5, 1.5}, {A5, 0.5}, {G5, 1},   {D5, 1},                            // G
               {E5, 0.5}, {G5, 0.5}, {C6, 1},   {A5, 0.5}, {G5, 0.5},   {E5, 1},    // C Am
               {F5, 1},   {D5, 1},   {B4, 1},   {D5, 1},                            // Dm G
           });
    music.AddPart({Marimba(), 1.0, -0.12, 0.0, melody});

    std::vector<MusicLoop::Note> bass;
    for (const Chord& chord : chords) {
        if (chord.beats == 4) {
            // A gentle bounce: root, fifth, and a pickup on the last off-beat.
            bass.push_back({chord.beat, chord.bass, 1.5, 0.85});
            bass.push_back({chord.beat + 2, chord.bass + 7, 1.0, 0.7});
            bass.push_back({chord.beat + 3.5, chord.bass, 0.4, 0.55});
        } else {
            bass.push_back({chord.beat, chord.bass, 1.5, 0.8});
        }
    }
    music.AddPart({Bass(), 0.75, 0.0, 0.0, bass});

    std::vector<MusicLoop::Note> pad;
    for (const Chord& chord : chords) {
        for (double note : chord.voicing) {
            pad.push_back({chord.beat, note, chord.beats - 0.25, 0.6});
        }
    }
    music.AddPart({Pad(), 0.32, 0.0, 0.6, pad});

    // The arpeggio plays the chord an octave up on eighths through the second half only, so the
    // loop breathes: calm, then brighter, then calm again when it starts over.
    std::vector<MusicLoop::Note> arpeggio;
    constexpr int pattern[8] = {0, 2, 1, 2, 0, 2, 1, 2};
    for (const Chord& chord : chords) {
        if (chord.beat < 32) {
            continue;
        }
        for (int i = 0; i < static_cast<int>(chord.beats * 2); ++i) {
            const double note = chord.voicing[pattern[i % 8]] + 12;
            arpeggio.push_back({chord.beat + 0.5 * i, note, 0.4, i % 2 == 0 ? 0.6 : 0.42});
        }
    }
    music.AddPart({Glockenspiel(0.16), 0.3, 0.4, 0.0, arpeggio});

    return music;
}

}  // namespace

// ---- Sounds

Sound MakeAccept() {
    // A quick rising G–C–E, the last note ringing a little longer.
    Track track(1, Track::Wrap::CUT, Frames(0.45));
    const Instrument chime = Chime();
    const struct {
        double at, note, hold, velocity;
    } notes[] = {{0.0, G5, 0.05, 0.7}, {0.07, C6, 0.05, 0.8}, {0.14, E6, 0.12, 1.0}};
    for (const auto& n : notes) {
        track.Mix(chime.Render(Instrument::NoteFrequency(n.note), n.hold, n.velocity), At(n.at),
                  1.0);
    }
    Sound sound = track.ToSound();
    sound.FadeEdges(0.002, 0.08);
    sound.NormalizePeak(AcceptPeak);
    return sound;
}

Sound MakeReveal() {
    // A high twinkle running up C–E–G–C on the glockenspiel: a picture turns over in the
    // collection, lighter than the accept chime it was gained with.
    Track track(1, Track::Wrap::CUT, Frames(0.6));
    const Instrument twinkle = Glockenspiel(0.12);
    const struct {
        double at, note, velocity;
    } notes[] = {{0.0, C6, 0.6}, {0.05, E6, 0.7}, {0.1, G6, 0.8}, {0.15, C7, 1.0}};
    for (const auto& n : notes) {
        track.Mix(twinkle.Render(Instrument::NoteFrequency(n.note), 0.05, n.velocity), At(n.at),
                  1.0);
    }
    Sound sound = track.ToSound();
    sound.FadeEdges(0.002, 0.12);
    sound.NormalizePeak(-8.0);
    return sound;
}

Sound MakeWrong() {
    // Two soft boops stepping down a third: "uh-oh", never a buzzer.
    Track track(1, Track::Wrap::CUT, Frames(0.38));
    const Instrument boop = Boop();
    track.Mix(boop.Render(Instrument::NoteFrequency(E4), 0.09, 0.9), 0, 1.0);
    track.Mix(boop.Render(Instrument::NoteFrequency(C4), 0.12, 0.8), At(0.16), 1.0);
    Sound sound = track.ToSound();
    sound.FadeEdges(0.003, 0.06);
    sound.NormalizePeak(WrongPeak);
    return sound;
}

Sound MakeWon() {
    // C–E–G climbing on bells, then a held C major chord on horns under a high C, and sparkles
    // of a pentatonic glockenspiel scattered across the stereo field as it rings out.
    Track track(2, Track::Wrap::CUT, Frames(2.1));
    const Instrument bell = Chime();
    const Instrument horn = Horn();
    const Instrument sparkle = Glockenspiel(0.09);

    const struct {
        double at, note, pan;
    } climb[] = {{0.0, C5, -0.3}, {0.1, E5, 0.0}, {0.2, G5, 0.3}};
    for (const auto& n : climb) {
        track.Mix(bell.Render(Instrument::NoteFrequency(n.note), 0.08, 0.85), At(n.at), 0.9, n.pan);
    }
    constexpr double chordAt = 0.32;
    for (const double note : {C4, E4, G4, C5}) {
        track.Mix(horn.Render(Instrument::NoteFrequency(note), 0.75, 0.75), At(chordAt), 0.45,
                  (note - G4) / 24.0);
    }
    track.Mix(bell.Render(Instrument::NoteFrequency(C6), 0.4, 1.0), At(chordAt), 1.0, 0.0);

    const struct {
        double at, note, pan;
    } sparkles[] = {
        {0.36, E7, 0.6}, {0.45, G6, -0.5},  {0.55, C7, 0.3},  {0.63, A6, -0.7},
        {0.74, D7, 0.7}, {0.84, G7, -0.2},  {0.95, E7, 0.45}, {1.07, C7, -0.6},
        {1.2, G6, 0.65}, {1.34, D7, -0.35}, {1.5, E7, 0.2},   {1.66, C7, -0.1},
    };
    for (const auto& n : sparkles) {
        const double fade = 1.0 - 0.45 * (n.at - 0.36);  // the sparkles thin out as it ends
        track.Mix(sparkle.Render(Instrument::NoteFrequency(n.note), 0.05, 0.7), At(n.at),
                  0.35 * fade, n.pan);
    }
    Sound sound = track.ToSound();
    sound.FadeEdges(0.002, 0.35);
    sound.NormalizePeak(WonPeak);
    return sound;
}

Sound MakeClick() {
    Track track(1, Track::Wrap::CUT, Frames(0.06));
    track.Mix(Pop().Render(900.0, 0.01, 1.0), 0, 1.0);
    Sound sound = track.ToSound();
    sound.FadeEdges(0.0005, 0.015);
    sound.NormalizePeak(ClickPeak);
    return sound;
}

Sound MakePickUp() {
    Track track(1, Track::Wrap::CUT, Frames(0.14));
    track.Mix(Bubble().Render(Instrument::NoteFrequency(A5), 0.03, 0.8), 0, 1.0);
    Sound sound = track.ToSound();
    sound.FadeEdges(0.001, 0.03);
    sound.NormalizePeak(PickUpPeak);
    return sound;
}

Sound MakeLand() {
    // Two blocks a fifth apart, the lower one a breath later: a picture set down.
    Track track(1, Track::Wrap::CUT, Frames(0.16));
    const Instrument block = WoodBlock();
    track.Mix(block.Render(Instrument::NoteFrequency(G4), 0.01, 0.8), 0, 1.0);
    track.Mix(block.Render(Instrument::NoteFrequency(C4), 0.01, 1.0), At(0.035), 1.0);
    Sound sound = track.ToSound();
    sound.FadeEdges(0.0008, 0.04);
    sound.NormalizePeak(LandPeak);
    return sound;
}

Sound MakeNotYet() {
    // Two short hums on one low note, "mm-mm", softer and shorter than the wrong boop.
    Track track(1, Track::Wrap::CUT, Frames(0.3));
    const Instrument hum = Hum();
    track.Mix(hum.Render(Instrument::NoteFrequency(D4), 0.05, 0.8), 0, 1.0);
    track.Mix(hum.Render(Instrument::NoteFrequency(D4), 0.06, 0.7), At(0.13), 1.0);
    Sound sound = track.ToSound();
    sound.FadeEdges(0.002, 0.05);
    sound.NormalizePeak(NotYetPeak);
    return sound;
}

Sound MakeMusic() {
    // Well under the effects, so that every chime and click is heard over it at full volume.
    return GameMusic().Render(MusicPeak);
}

const std::vector<GameSound>& GameSounds() {
    static const std::vector<GameSound> sounds = {
        {"accept.wav", MakeAccept}, {"wrong.wav", MakeWrong},   {"won.wav", MakeWon},
        {"click.wav", MakeClick},   {"pickup.wav", MakePickUp}, {"land.wav", MakeLand},
        {"notyet.wav", MakeNotYet}, {"reveal.wav", MakeReveal}, {"music.wav", MakeMusic},
    };
    return sounds;
}

void WriteGameSounds(const std::filesystem::path& directory) {
    for (const GameSound& sound : GameSounds()) {
        WavFile::Write(sound.make(), directory / sound.fileName);
    }
}

}  // namespace synth
