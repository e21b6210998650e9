/*
 * Plays clips on one device voice, which Voice creates at the first play and which is kept until
 * destruction. Until then m_device is null, so stopping does nothing and volume changes are only
 * stored.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

AudioSource::~AudioSource() {
    // The stored pointer is only compared until the current engine proves to own that device; once
    // that engine is gone or replaced, the voice is left alone.
    if (m_device != nullptr && Engine::HasCurrent() && &Engine::Current().audio() == m_device) {
        m_device->DestroyVoice(m_voice);
    }
}

AudioDevice::Voice AudioSource::Voice() {
    if (m_device == nullptr) {
        m_device = &Engine::Current().audio();
        m_voice = m_device->CreateVoice();
        // Hands over levels that were set before the voice existed.
        ApplyVolume();
    }
    return m_voice;
}

void AudioSource::ApplyVolume() {
    if (m_device != nullptr) {
        m_device->SetVolume(m_voice, m_volume * m_gain);
    }
}

namespace {

// A level that is no number is silence; others are kept between silence and full.
float Level(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

void AudioSource::setVolume(float value) {
    m_volume = Level(value);
    ApplyVolume();
}

void AudioSource::setGain(float value) {
    m_gain = Level(value);
    ApplyVolume();
}

void AudioSource::Play() {
    if (m_clip) {
        // Voice must run first, since it is what sets m_device.
        const auto voice = Voice();
        m_device->Play(voice, m_clip, m_loop);
    }
}

void AudioSource::Stop() {
    if (m_device != nullptr) {
        m_device->Stop(m_voice);
    }
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
    if (clip) {
        const auto voice = Voice();
        m_device->PlayOneShot(voice, clip);
    }
}

bool AudioSource::isPlaying() const {
    return m_device != nullptr && m_device->IsPlaying(m_voice);
}

void AudioSource::OnEnable() {
    if (m_playOnEnable) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
