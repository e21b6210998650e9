// What the engine needs of a sound backend. A voice is one audio source's channel: it plays one
// looping or single clip at a time, plus any number of overlapping one-shot clips, all at the
// voice's volume (0..1). Main thread only.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
public:
    using Voice = std::uint32_t;

    virtual ~AudioDevice() = default;

    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    virtual void Play(Voice voice, const AudioClip& clip, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void PlayOneShot(Voice voice, const AudioClip& clip) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
};

}  // namespace engine
