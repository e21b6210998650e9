// Sound through SDL's own audio device, mixed by our AudioMixer. Clips are WAV files under the
// asset root given here (an AudioClip named "sounds/accept.wav" is that file), loaded on first
// use, converted once to the device's frames and kept. Each voice plays its main clip and any
// number of one-shots at the voice's volume; changing a voice's volume also changes its
// one-shots still sounding. The first looping clip (the music) is streamed from its file as
// it plays (MusicStream), so starting it decodes nothing whole; a second loop while it plays
// is loaded whole. When no audio device can be opened the device runs silent, logging exactly
// one warning, and reports a looping clip as playing until it is stopped; SDL's sound system
// is then shut again, so that nothing of it wakes the process. Main thread only;
// the sound thread is held out by the device's lock while a call changes what plays.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/AudioMixer.h"
#include "backends/sdl/MusicStream.h"
#include "engine/backend/AudioDevice.h"

namespace sdl {

class SdlAudioDevice : public engine::AudioDevice {
public:
    // Frames per mixing buffer: 2,048 at 44.1 kHz wakes the sound thread about 21 times a
    // second, and a sound starts at most 46 ms after the tap that plays it.
    static constexpr int BufferFrames = 2048;
    static constexpr int Rate = 44100;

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

    bool silent() const { return m_device == 0; }
    // A silent run never opens a device later, so SDL's sound system can go: on ALSA it keeps
    // a thread that wakes ten times a second to look for new devices. Its going waits for that
    // thread's next wake (up to a tenth of a second), so a window calls this once it rests, not
    // on the way to its first frame. Nothing happens while a device is open.
    void LetGoIfSilent();
    // Whether the voice's main clip is streamed from its file as it plays.
    bool IsStreaming(Voice voice) const;

private:
    struct VoiceState {
        float volume = 1.0f;
        bool loopingSilently = false;
    };

    // Holds the sound thread out of the mixer for one call.
    class MixerLock {
    public:
        explicit MixerLock(SDL_AudioDeviceID device);
        ~MixerLock();
        MixerLock(const MixerLock&) = delete;
        MixerLock& operator=(const MixerLock&) = delete;

    private:
        SDL_AudioDeviceID m_device;
    };

    static void Mix(void* device, Uint8* stream, int length);
    // The clip's frames, converted; null when it cannot be loaded (logged once) or is empty.
    const std::vector<float>* Clip(const engine::AudioClip& clip);
    std::vector<float> LoadClip(const engine::AudioClip& clip) const;
    void StopStream();

    std::filesystem::path m_assetRoot;
    bool m_audioStarted = false;
    SDL_AudioDeviceID m_device = 0;
    std::unordered_map<Voice, VoiceState> m_voices;
    // Never emptied while the device is open: the mixer plays from the vectors' frames, which
    // stay where they are when the map grows. Empty: a clip that cannot be loaded.
    std::unordered_map<std::string, std::vector<float>> m_clips;
    AudioMixer m_mixer;
    std::unique_ptr<MusicStream> m_stream;
    Voice m_streamingVoice = 0;
    Voice m_nextVoice = 1;
};

}  // namespace sdl
