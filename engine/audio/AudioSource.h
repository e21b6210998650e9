// A component that plays sound through one voice of the audio device: a clip (the music, for
// example) that plays or loops, and one-shot clips that overlap whatever is playing. The volume
// (0..1) applies to both. The gain (0..1, 1 at first) scales what is heard on top of the
// volume without changing it: the game ducks its music under a fanfare with it, while the
// volume stays the player's. With `playOnEnable` the clip starts when the component is enabled.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/backend/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClip& clip() const { return m_clip; }
    void setClip(AudioClip clip) { m_clip = std::move(clip); }
    bool loop() const { return m_loop; }
    void setLoop(bool value) { m_loop = value; }
    bool playOnEnable() const { return m_playOnEnable; }
    void setPlayOnEnable(bool value) { m_playOnEnable = value; }

    float volume() const { return m_volume; }
    void setVolume(float value);
    float gain() const { return m_gain; }
    void setGain(float value);

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& clip);
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioDevice::Voice Voice();
    void ApplyVolume();

    AudioClip m_clip;
    bool m_loop = false;
    bool m_playOnEnable = false;
    float m_volume = 1.0f;
    float m_gain = 1.0f;
    AudioDevice* m_device = nullptr;
    AudioDevice::Voice m_voice = 0;
};

}  // namespace engine
