/*
 * Keeps a playing flag and a volume for each voice, and appends each play, stop, one-shot and
 * volume change to a list of calls. The flags and volumes are kept even while recording is off,
 * but PlayCount reads the list, so it sees only calls recorded since the last ClearCalls.
 */
#include "backends/headless/RecordingAudioDevice.h"

namespace headless {

RecordingAudioDevice::Voice RecordingAudioDevice::CreateVoice() {
    // Numbers count up from 1, and DestroyVoice gives none back.
    const Voice voice = m_nextVoice++;
    m_voices[voice] = {};
    return voice;
}

void RecordingAudioDevice::DestroyVoice(Voice voice) {
    m_voices.erase(voice);
}

void RecordingAudioDevice::Play(Voice voice, const engine::AudioClip& clip, bool loop) {
    (void)loop;
    // A voice not in the map is added here by operator[], at volume 1.
    m_voices[voice].playing = true;
    Record(voice, Action::PLAY, clip.name, m_voices[voice].volume);
}

void RecordingAudioDevice::Stop(Voice voice) {
    m_voices[voice].playing = false;
    Record(voice, Action::STOP, {}, m_voices[voice].volume);
}

void RecordingAudioDevice::PlayOneShot(Voice voice, const engine::AudioClip& clip) {
    // The playing flag is left alone, so IsPlaying tells nothing of one-shots.
    Record(voice, Action::ONE_SHOT, clip.name, m_voices[voice].volume);
}

void RecordingAudioDevice::SetVolume(Voice voice, float volume) {
    m_voices[voice].volume = volume;
    Record(voice, Action::VOLUME, {}, volume);
}

void RecordingAudioDevice::Record(Voice voice, Action action, const std::string& clip,
                                  float volume) {
    if (m_recording) {
        m_calls.push_back({voice, action, clip, volume});
    }
}

bool RecordingAudioDevice::IsPlaying(Voice voice) const {
    const auto it = m_voices.find(voice);
    return it != m_voices.end() && it->second.playing;
}

float RecordingAudioDevice::volume(Voice voice) const {
    // Looked up with find, so asking about an unknown voice adds no entry.
    const auto it = m_voices.find(voice);
    return it != m_voices.end() ? it->second.volume : 0.0f;
}

int RecordingAudioDevice::PlayCount(const std::string& clip) const {
    int count = 0;
    for (const Call& call : m_calls) {
        if ((call.action == Action::PLAY || call.action == Action::ONE_SHOT) && call.clip == clip) {
            ++count;
        }
    }
    return count;
}

}  // namespace headless
