// A silent audio device that records what it was asked to do, so that tests can check which
// sounds played, which music started or stopped, and at what volume.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/AudioDevice.h"

namespace headless {

class RecordingAudioDevice : public engine::AudioDevice {
public:
    enum class Action { PLAY, STOP, ONE_SHOT, VOLUME };
    struct Call {
        Voice voice;
        Action action;
        std::string clip;
        float volume;
    };

    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const engine::AudioClip& clip, bool loop) override;
    void Stop(Voice voice) override;
    void PlayOneShot(Voice voice, const engine::AudioClip& clip) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

    // Off, no call is kept (voices still play, stop and keep their volume): for a benchmark
    // that counts what the game itself allocates. On from the start.
    void SetRecording(bool recording) { m_recording = recording; }

    const std::vector<Call>& calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    float volume(Voice voice) const;
    // How many times the clip was played or started, on any voice.
    int PlayCount(const std::string& clip) const;

private:
    struct VoiceState {
        bool playing = false;
        float volume = 1.0f;
    };
    void Record(Voice voice, Action action, const std::string& clip, float volume);

    std::unordered_map<Voice, VoiceState> m_voices;
    std::vector<Call> m_calls;
    Voice m_nextVoice = 1;
    bool m_recording = true;
};

}  // namespace headless
