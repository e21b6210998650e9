// Plays the game's music on one audio source and its sound effects on another. A volume below
// 0.1 is silence: sound effects are then dropped, and the music stops until the volume comes
// back to 0.1 or more; within the audible range only the loudness changes, so the music never
// restarts while a slider moves. A fanfare ducks the music under it: the music's gain (never
// its volume, which stays the player's) falls quickly, holds while the fanfare rings, and
// comes back smoothly.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

class AudioController : public engine::Component {
public:
    static constexpr float SilenceThreshold = 0.1f;

    static constexpr float DuckGain = 0.25f;
    static constexpr float DuckFall = 0.12f;
    static constexpr float DuckRise = 0.9f;

    void PlaySound(const engine::AudioClip& clip);
    // Plays `clip` like PlaySound and, when it is heard, ducks the music under it for
    // `seconds`, the clip's length: down over DuckFall, back up over DuckRise at the end.
    void PlayOverMusic(const engine::AudioClip& clip, float seconds);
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
    static engine::Routine DuckRoutine(engine::Ref<AudioController> self, float seconds);
    void SetDuck(float gain);

    engine::Ref<engine::AudioSource> m_sounds;
    engine::Ref<engine::AudioSource> m_background;
    engine::RoutineHandle m_duck;
};
