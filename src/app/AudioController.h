// Plays the game's music on one audio source and its sound effects on another. A volume below
// 0.1 is silence: sound effects are then dropped, and the music stops until the volume comes
// back to 0.1 or more; within the audible range only the loudness changes, so the music never
// restarts while a slider moves.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioController : public engine::Component {
public:
    static constexpr float SilenceThreshold = 0.1f;

    void PlaySound(const engine::AudioClip& clip);
    void ChangeBackgroundVolume(float volume);
    void ChangeSoundsVolume(float volume);
    // At start-up: the stored volumes, and the music only if it is audible.
    void StartWithVolumes(float musicVolume, float soundsVolume);

    // ---- Scene fields
    void setSounds(engine::AudioSource& source) { m_sounds = source; }
    void setBackground(engine::AudioSource& source) { m_background = source; }
    engine::AudioSource* sounds() const { return m_sounds.get(); }
    engine::AudioSource* background() const { return m_background.get(); }

private:
    engine::Ref<engine::AudioSource> m_sounds;
    engine::Ref<engine::AudioSource> m_background;
};
