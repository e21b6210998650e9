#include "app/AudioController.h"

void AudioController::PlaySound(const engine::AudioClip& clip) {
    engine::AudioSource* sounds = m_sounds.get();
    if (sounds != nullptr && sounds->volume() >= SilenceThreshold) {
        sounds->PlayOneShot(clip);
    }
}

void AudioController::ChangeBackgroundVolume(float volume) {
    engine::AudioSource* background = m_background.get();
    if (background == nullptr) {
        return;
    }
    const bool silent = volume < SilenceThreshold;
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
        background->setVolume(musicVolume);
        if (musicVolume >= SilenceThreshold && !background->isPlaying()) {
            background->Play();
        }
    }
}
