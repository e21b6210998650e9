/*
 * Plays clips for numbered voices by passing the main thread's requests to a mixer that SDL's
 * sound thread pulls from. Voice state lives here and is used by the main thread alone, while the
 * mixer is shared and is touched only under the device lock once sound runs. Files are opened and
 * decoded before the lock is taken, so the disk does not hold up the sound thread. Sample memory
 * must outlive its use by the mixer: cached clips stay in the map, and a stream is detached before
 * it is destroyed. Without a device, calls update the voice state and leave the mixer alone.
 */
#include "backends/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/core/Log.h"

namespace sdl {

SdlAudioDevice::SdlAudioDevice(std::filesystem::path assetRoot)
    : m_assetRoot(std::move(assetRoot)) {
    m_audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (m_audioStarted) {
        // Exactly these frames: SDL converts to what the hardware wants, so the mixer and the
        // clips converted for it never depend on the machine.
        SDL_AudioSpec wanted{};
        wanted.freq = Rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = AudioMixer::Channels;
        wanted.samples = BufferFrames;
        wanted.callback = &SdlAudioDevice::Mix;
        wanted.userdata = this;
        // Zero allowed changes makes SDL convert rather than hand back another format. The device
        // opens paused, so the callback starts only with the unpause below.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    }
    if (m_device != 0) {
        SDL_PauseAudioDevice(m_device, 0);
        return;
    }
    engine::Log::Warning(std::string("No audio device could be opened (") + SDL_GetError() +
                         "): the game runs silent");
}

void SdlAudioDevice::LetGoIfSilent() {
    if (m_device == 0 && m_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Cleared so that neither a second call nor the destructor shuts the subsystem again.
        m_audioStarted = false;
    }
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first because it ends the callback; the mixer, stream and clips it reads are
    // destroyed only after this body.
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
    }
    if (m_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Mix(void* device, Uint8* stream, int length) {
    auto& self = *static_cast<SdlAudioDevice*>(device);
    // SDL gives the length in bytes while the mixer takes floats: 16384 bytes are 4096 samples.
    self.m_mixer.Mix(std::span(reinterpret_cast<float*>(stream),
                               static_cast<std::size_t>(length) / sizeof(float)));
}

SdlAudioDevice::MixerLock::MixerLock(SDL_AudioDeviceID device) : m_device(device) {
    SDL_LockAudioDevice(m_device);
}

SdlAudioDevice::MixerLock::~MixerLock() {
    SDL_UnlockAudioDevice(m_device);
}

// ---- Voices

SdlAudioDevice::Voice SdlAudioDevice::CreateVoice() {
    // Numbers start at 1 and are not reused, which leaves 0 free to mean that no voice is
    // streaming.
    const Voice voice = m_nextVoice++;
    m_voices[voice] = VoiceState{};
    return voice;
}

void SdlAudioDevice::DestroyVoice(Voice voice) {
    // Stop must precede the erase, since it finds the voice in the map and does nothing for an
    // unknown one.
    Stop(voice);
    m_voices.erase(voice);
}

void SdlAudioDevice::Play(Voice voice, const engine::AudioClip& clip, bool loop) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return;
    }
    VoiceState& state = found->second;
    if (silent()) {
        // A one-shot play clears the flag, just as it would replace a sounding loop.
        state.loopingSilently = loop;
        return;
    }
    // Ending this voice's own stream first also frees the single stream slot, so its next loop can
    // stream again.
    if (voice == m_streamingVoice) {
        StopStream();
    }
    if (loop && m_stream == nullptr && clip) {
        // One that cannot be streamed is loaded whole (and its error logged) below.
        if (auto stream = MusicStream::Open(m_assetRoot / clip.name, Rate)) {
            // The member takes ownership before the mixer gets the buffer, so the buffer lives on
            // after this call.
            m_stream = std::move(stream);
            m_streamingVoice = voice;
            const MixerLock lock(m_device);
            m_mixer.PlayStream(voice, m_stream->buffer(), state.volume);
            return;
        }
    }
    const std::vector<float>* frames = Clip(clip);
    const MixerLock lock(m_device);
    // A clip without frames still ends the voice's earlier main clip, as a successful play would
    // have replaced it.
    if (frames == nullptr) {
        m_mixer.StopMain(voice);
        return;
    }
    m_mixer.Play(voice, *frames, loop, true, state.volume);
}

void SdlAudioDevice::StopStream() {
    {
        const MixerLock lock(m_device);
        m_mixer.StopMain(m_streamingVoice);
    }
    // Done after the lock is released, because destroying the stream joins its reader thread, and
    // the sound thread should not wait for that. The mixer has already let go of the buffer.
    m_stream.reset();
    m_streamingVoice = 0;
}

void SdlAudioDevice::Stop(Voice voice) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return;
    }
    found->second.loopingSilently = false;
    if (silent()) {
        return;
    }
    if (voice == m_streamingVoice) {
        StopStream();
    }
    const MixerLock lock(m_device);
    m_mixer.StopAll(voice);
}

void SdlAudioDevice::PlayOneShot(Voice voice, const engine::AudioClip& clip) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end() || silent()) {
        return;
    }
    if (const std::vector<float>* frames = Clip(clip)) {
        const MixerLock lock(m_device);
        // With every sound slot taken, one more effect would not be heard anyway.
        m_mixer.Play(voice, *frames, false, false, found->second.volume);
    }
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return;
    }
    // Kept even when silent or idle, because later plays on this voice start at this level.
    found->second.volume = AudioMixer::Level(volume);
    if (!silent()) {
        const MixerLock lock(m_device);
        m_mixer.SetVolume(voice, found->second.volume);
    }
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return false;
    }
    if (silent()) {
        return found->second.loopingSilently;
    }
    const MixerLock lock(m_device);
    return m_mixer.IsPlaying(voice);
}

bool SdlAudioDevice::IsStreaming(Voice voice) const {
    if (silent()) {
        return false;
    }
    const MixerLock lock(m_device);
    return m_mixer.IsStreaming(voice);
}

// ---- Clips

const std::vector<float>* SdlAudioDevice::Clip(const engine::AudioClip& clip) {
    if (!clip) {
        return nullptr;
    }
    auto found = m_clips.find(clip.name);
    if (found == m_clips.end()) {
        // A failed load is stored as an empty vector, so the file is not tried, nor its error
        // logged, again.
        found = m_clips.emplace(clip.name, LoadClip(clip)).first;
    }
    return found->second.empty() ? nullptr : &found->second;
}

std::vector<float> SdlAudioDevice::LoadClip(const engine::AudioClip& clip) const {
    const std::filesystem::path file = m_assetRoot / clip.name;
    SDL_AudioSpec source{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    std::vector<float> frames;
    if (SDL_LoadWAV(file.string().c_str(), &source, &samples, &length) != nullptr) {
        SDL_AudioCVT cvt{};
        if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS,
                              AudioMixer::Channels, Rate) >= 0) {
            cvt.len = static_cast<int>(length);
            // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes
            // with a len_mult of 4 take 4000.
            std::vector<Uint8> work(length * static_cast<std::size_t>(cvt.len_mult));
            std::copy(samples, samples + length, work.begin());
            cvt.buf = work.data();
            // When `needed` is 0 the samples already have the device's format; nothing is
            // converted, and the length is `len` rather than `len_cvt`.
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                const auto bytes = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
                // Integer division drops a trailing partial frame: with two channels, 20 bytes are
                // 5 floats, of which 4 are kept.
                frames.resize(bytes / sizeof(float) / AudioMixer::Channels * AudioMixer::Channels);
                std::memcpy(frames.data(), work.data(), frames.size() * sizeof(float));
            }
        }
        SDL_FreeWAV(samples);
    }
    if (frames.empty()) {
        engine::Log::Error("Sound '" + clip.name + "' cannot be played: " + file.string() + ": " +
                           SDL_GetError());
    }
    return frames;
}

}  // namespace sdl
