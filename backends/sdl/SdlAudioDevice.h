// Sound through SDL_mixer. Clips are files under the asset root given here (an AudioClip named
// "sounds/accept.wav" is that file), loaded on first use and kept. Each voice owns one mixer
// channel for its main clip and plays its one-shots on free channels at the voice's volume;
// changing a voice's volume also changes its one-shots still sounding. When no audio device
// can be opened the device runs silent, logging exactly one warning, and reports a looping
// clip as playing until it is stopped. One per process (the mixer is process-wide); main
// thread only.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/SdlPtr.h"
#include "engine/backend/AudioDevice.h"

namespace sdl {

class SdlAudioDevice : public engine::AudioDevice {
public:
    // Channels kept free for one-shots at first; more are added, up to MaxChannels in all.
    // Frames per mixing buffer: 2,048 at 44.1 kHz wakes the sound thread about 21 times a
    // second, and a sound starts at most 46 ms after the tap that plays it.
    static constexpr int BufferFrames = 2048;
    static constexpr int OneShotChannels = 16;
    static constexpr int MaxChannels = 64;

    explicit SdlAudioDevice(std::filesystem::path assetRoot);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const engine::AudioClip& clip, bool loop) override;
    void Stop(Voice voice) override;
    void PlayOneShot(Voice voice, const engine::AudioClip& clip) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

    bool silent() const { return !m_open; }
    // The mixer channel that plays the voice's main clip (-1 when silent or unknown).
    int channel(Voice voice) const;
    // A volume of 0..1 as the mixer's 0..MIX_MAX_VOLUME.
    static int MixerVolume(float volume);

private:
    struct VoiceState {
        int channel = -1;
        float volume = 1.0f;
        bool loopingSilently = false;
    };

    Mix_Chunk* Clip(const engine::AudioClip& clip);
    // A looping clip (the music) is streamed from its file as it plays, so starting it costs
    // no decoding of the whole file; the mixer streams one at a time.
    Mix_Music* Stream(const engine::AudioClip& clip);
    bool Streams(Voice voice) const { return voice == m_streamingVoice; }
    void StopStream();
    int TakeMainChannel();
    int FreeOneShotChannel();

    std::filesystem::path m_assetRoot;
    bool m_audioStarted = false;
    bool m_open = false;
    std::unordered_map<Voice, VoiceState> m_voices;
    std::vector<bool> m_mainChannelsTaken;  // channels 0..n-1 are reserved for main clips
    std::vector<Voice> m_oneShotOwner;      // by channel: the voice that last played a one-shot
    int m_channelCount = 0;
    std::unordered_map<std::string, ChunkPtr> m_clips;  // empty: a clip that cannot be loaded
    std::unordered_map<std::string, MusicPtr> m_streams;
    Voice m_streamingVoice = 0;
    Voice m_nextVoice = 1;
};

}  // namespace sdl
