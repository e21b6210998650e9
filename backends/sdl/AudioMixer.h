// The sound device's mixing, apart from any device so that it can be tested alone: it adds the
// sounds now playing into one buffer of stereo float frames and clamps the sum. A sound is a
// clip held in memory (played once or looping) or a stream read ahead by another thread; each
// belongs to an owner (the engine's voice), which has one main sound at a time and any number
// of one-shots beside it. A volume change glides over one buffer, so a slider or the music's
// ducking never clicks; a sound silent from the start to the end of a buffer is only moved on,
// never mixed. Not thread-safe: the device calls Mix on its sound thread and everything else
// with the device locked. Clips and streams are kept by the caller for as long as they play;
// Mix allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "backends/sdl/StreamBuffer.h"

namespace sdl {

class AudioMixer {
public:
    using Owner = std::uint32_t;
    static constexpr int Channels = 2;
    // Sounds at once: beyond that a one-shot would not be heard among the others.
    static constexpr std::size_t MaxSounds = 64;
    // Frames mixed in one go; a longer buffer is mixed in blocks of this many.
    static constexpr std::size_t BlockFrames = 2048;

    AudioMixer();

    // ---- Starting and stopping (main thread, device locked)
    // Plays `clip` (interleaved stereo) at `volume`; as `owner`'s main sound it replaces the
    // owner's last one. False when MaxSounds sound already.
    bool Play(Owner owner, std::span<const float> clip, bool loop, bool main, float volume);
    // Plays `stream` as `owner`'s main sound, replacing the last one, until stopped.
    bool PlayStream(Owner owner, StreamBuffer& stream, float volume);
    void StopMain(Owner owner);
    // The main sound and the one-shots of `owner`.
    void StopAll(Owner owner);
    // Of every sound of `owner`, the one-shots still sounding too.
    void SetVolume(Owner owner, float volume);
    bool IsPlaying(Owner owner) const;
    bool IsStreaming(Owner owner) const;

    // ---- Mixing (sound thread)
    // Fills `frames` (interleaved stereo) with the sum of the sounds; returns how many sounds
    // were mixed in, the silent ones left out.
    std::size_t Mix(std::span<float> frames);

    // A volume of 0..1; one that is no number is silence.
    static float Level(float volume);

private:
    struct Sound {
        Owner owner = 0;  // 0: a free slot
        bool main = false;
        bool loop = false;
        std::span<const float> clip;
        StreamBuffer* stream = nullptr;
        std::size_t position = 0;  // in frames, into the clip
        float volume = 1.0f;       // the one wanted
        float heard = 1.0f;        // the one the last buffer ended on
    };

    Sound* Start(Owner owner, bool main, float volume);
    std::size_t MixBlock(std::span<float> frames);
    // Adds `sound`'s next frames into `frames`, its gain gliding from `heard` to `volume`;
    // false when it has ended.
    bool MixSound(Sound& sound, std::span<float> frames);
    // Moves `sound` on by `count` frames without mixing it; false when it has ended.
    bool Skip(Sound& sound, std::size_t count);

    std::array<Sound, MaxSounds> m_sounds;
    std::vector<float> m_streamScratch;  // one block read from a stream
};

}  // namespace sdl
