/*
 * Drives two audio sources, one for effects and one for music. Volume changes start or stop the
 * music only when they cross the silence threshold, while a fanfare runs a routine that moves the
 * music's gain and leaves its volume alone. At most one such routine is kept, in m_duck.
 */
#include "app/AudioController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "utility/Coroutines.h"

void AudioController::PlaySound(const engine::AudioClip& clip) {
    engine::AudioSource* sounds = m_sounds.get();
    if (sounds != nullptr && sounds->volume() >= SilenceThreshold) {
        sounds->PlayOneShot(clip);
    }
}

void AudioController::PlayOverMusic(const engine::AudioClip& clip, float seconds) {
    engine::AudioSource* sounds = m_sounds.get();
    if (sounds == nullptr || sounds->volume() < SilenceThreshold) {
        return;
    }
    sounds->PlayOneShot(clip);
    // Two routines would both write the gain, so the earlier one ends before the new one starts.
    if (m_duck) {
        StopRoutine(m_duck);
    }
    m_duck = StartRoutine(DuckRoutine(*this, seconds));
}

void AudioController::SetDuck(float gain) {
    if (engine::AudioSource* background = m_background.get()) {
        background->setGain(gain);
    }
}

engine::Routine AudioController::DuckRoutine(engine::Ref<AudioController> self, float seconds) {
    // From wherever an earlier duck left the music, so a second fanfare never jumps.
    engine::AudioSource* background = self->m_background.get();
    const float from = background != nullptr ? background->gain() : 1.0f;
    co_await Utility::Coroutines::Update(
        [self, from](float p) { self->SetDuck(from + (DuckGain - from) * p); }, DuckFall);
    // The rise is centred on the clip's end: for 3 seconds the wait is 3 - 0.12 - 0.45 = 2.43, so
    // it runs from about 2.55 to 3.45. Clips under 0.57 seconds skip the wait.
    co_await Utility::Coroutines::WaitFor(std::max(0.0f, seconds - DuckFall - DuckRise / 2));
    // Smoothstep, so the music swells back without a corner at either end.
    co_await Utility::Coroutines::Update(
        [self](float p) { self->SetDuck(DuckGain + (1.0f - DuckGain) * p * p * (3 - 2 * p)); },
        DuckRise);
}

void AudioController::ChangeBackgroundVolume(float volume) {
    engine::AudioSource* background = m_background.get();
    if (background == nullptr) {
        return;
    }
    const bool silent = volume < SilenceThreshold;
    // Compares with the source's old volume, so setVolume must come last. Going from 0.5 to 0.05
    // stops the music; 0.5 to 0.2 only makes it quieter.
    if (silent != (background->volume() < SilenceThreshold)) {
        if (silent) {
            background->Stop();
        } else {
            background->Play();
        }
    }
    background->setVolume(volume);
}

void AudioController::ChangeSoundsVolume(float volume) {
    if (engine::AudioSource* sounds = m_sounds.get()) {
        sounds->setVolume(volume);
    }
}

void AudioController::StartWithVolumes(float musicVolume, float soundsVolume) {
    ChangeSoundsVolume(soundsVolume);
    if (engine::AudioSource* background = m_background.get()) {
        // Set directly, since ChangeBackgroundVolume starts nothing when the source's volume is
        // already audible.
        background->setVolume(musicVolume);
        if (musicVolume >= SilenceThreshold && !background->isPlaying()) {
            background->Play();
        }
    }
}
