#include "backends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sdl {

SdlAudioDevice::SdlAudioDevice(std::filesystem::path assetRoot)
    : m_assetRoot(std::move(assetRoot)) {
    m_audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (m_audioStarted &&
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, BufferFrames) == 0) {
        m_open = true;
        m_channelCount = Mix_AllocateChannels(OneShotChannels);
        Mix_ReserveChannels(0);
        m_oneShotOwner.assign(static_cast<std::size_t>(m_channelCount), 0);
        return;
    }
    engine::Log::Warning(std::string("No audio device could be opened (") + SDL_GetError() +
                         "): the game runs silent");
}

SdlAudioDevice::~SdlAudioDevice() {
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        m_streams.clear();
        m_clips.clear();
        Mix_CloseAudio();
    }
    if (m_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudioDevice::MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SdlAudioDevice::channel(Voice voice) const {
    const auto found = m_voices.find(voice);
    return found == m_voices.end() ? -1 : found->second.channel;
}

// ---- Voices

SdlAudioDevice::Voice SdlAudioDevice::CreateVoice() {
    const Voice voice = m_nextVoice++;
    VoiceState& state = m_voices[voice];
    if (m_open) {
        state.channel = TakeMainChannel();
    }
    return voice;
}

int SdlAudioDevice::TakeMainChannel() {
    const auto free = std::find(m_mainChannelsTaken.begin(), m_mainChannelsTaken.end(), false);
    if (free != m_mainChannelsTaken.end()) {
        *free = true;
        return static_cast<int>(free - m_mainChannelsTaken.begin());
    }
    // Voices are made as the scene loads, so a one-shot cut short here is rare.
    const int channel = static_cast<int>(m_mainChannelsTaken.size());
    m_mainChannelsTaken.push_back(true);
    const int wanted = std::min(MaxChannels, channel + 1 + OneShotChannels);
    if (m_channelCount < wanted) {
        m_channelCount = Mix_AllocateChannels(wanted);
        m_oneShotOwner.resize(static_cast<std::size_t>(m_channelCount), 0);
    }
    Mix_ReserveChannels(static_cast<int>(m_mainChannelsTaken.size()));
    Mix_HaltChannel(channel);
    return channel;
}

void SdlAudioDevice::DestroyVoice(Voice voice) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return;
    }
    Stop(voice);
    if (found->second.channel >= 0) {
        m_mainChannelsTaken[static_cast<std::size_t>(found->second.channel)] = false;
    }
    m_voices.erase(found);
}

void SdlAudioDevice::Play(Voice voice, const engine::AudioClip& clip, bool loop) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return;
    }
    VoiceState& state = found->second;
    if (!m_open) {
        state.loopingSilently = loop;
        return;
    }
    if (Streams(voice)) {
        StopStream();
    }
    if (loop && m_streamingVoice == 0) {
        if (Mix_Music* music = Stream(clip)) {
            Mix_HaltChannel(state.channel);
            Mix_VolumeMusic(MixerVolume(state.volume));
            if (Mix_PlayMusic(music, -1) == 0) {
                m_streamingVoice = voice;
            }
            return;
        }
    }
    Mix_Chunk* chunk = Clip(clip);
    if (chunk == nullptr) {
        Mix_HaltChannel(state.channel);
        return;
    }
    Mix_Volume(state.channel, MixerVolume(state.volume));
    Mix_PlayChannel(state.channel, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::StopStream() {
    Mix_HaltMusic();
    m_streamingVoice = 0;
}

void SdlAudioDevice::Stop(Voice voice) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return;
    }
    found->second.loopingSilently = false;
    if (!m_open) {
        return;
    }
    if (Streams(voice)) {
        StopStream();
    }
    Mix_HaltChannel(found->second.channel);
    for (int channel = static_cast<int>(m_mainChannelsTaken.size()); channel < m_channelCount;
         ++channel) {
        if (m_oneShotOwner[static_cast<std::size_t>(channel)] == voice) {
            Mix_HaltChannel(channel);
            m_oneShotOwner[static_cast<std::size_t>(channel)] = 0;
        }
    }
}

void SdlAudioDevice::PlayOneShot(Voice voice, const engine::AudioClip& clip) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end() || !m_open) {
        return;
    }
    Mix_Chunk* chunk = Clip(clip);
    if (chunk == nullptr) {
        return;
    }
    const int channel = FreeOneShotChannel();
    if (channel < 0) {
        return;  // every channel sounds already: one more effect would not be heard
    }
    m_oneShotOwner[static_cast<std::size_t>(channel)] = voice;
    Mix_Volume(channel, MixerVolume(found->second.volume));
    Mix_PlayChannel(channel, chunk, 0);
}

int SdlAudioDevice::FreeOneShotChannel() {
    const int first = static_cast<int>(m_mainChannelsTaken.size());
    for (int channel = first; channel < m_channelCount; ++channel) {
        if (Mix_Playing(channel) == 0) {
            return channel;
        }
    }
    if (m_channelCount >= MaxChannels) {
        return -1;
    }
    const int channel = m_channelCount;
    m_channelCount = Mix_AllocateChannels(std::min(MaxChannels, m_channelCount + 8));
    m_oneShotOwner.resize(static_cast<std::size_t>(m_channelCount), 0);
    return channel < m_channelCount ? channel : -1;
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return;
    }
    found->second.volume = std::clamp(volume, 0.0f, 1.0f);
    if (!m_open) {
        return;
    }
    const int mixerVolume = MixerVolume(volume);
    Mix_Volume(found->second.channel, mixerVolume);
    if (Streams(voice)) {
        Mix_VolumeMusic(mixerVolume);
    }
    for (int channel = static_cast<int>(m_mainChannelsTaken.size()); channel < m_channelCount;
         ++channel) {
        if (m_oneShotOwner[static_cast<std::size_t>(channel)] == voice && Mix_Playing(channel)) {
            Mix_Volume(channel, mixerVolume);
        }
    }
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const auto found = m_voices.find(voice);
    if (found == m_voices.end()) {
        return false;
    }
    if (!m_open) {
        return found->second.loopingSilently;
    }
    if (Streams(voice)) {
        return Mix_PlayingMusic() != 0;
    }
    return Mix_Playing(found->second.channel) != 0;
}

// ---- Clips

namespace {

// The cached sound of `clip`, loaded by `load` (an empty pointer when it cannot be) once.
template <class Ptr, class Load>
auto* Cached(std::unordered_map<std::string, Ptr>& cache, const engine::AudioClip& clip,
             Load load) {
    using Sound = typename Ptr::element_type;
    if (!clip) {
        return static_cast<Sound*>(nullptr);
    }
    auto found = cache.find(clip.name);
    if (found == cache.end()) {
        found = cache.emplace(clip.name, load()).first;
    }
    return found->second.get();
}

}  // namespace

Mix_Music* SdlAudioDevice::Stream(const engine::AudioClip& clip) {
    // One that cannot be streamed is loaded whole (and its error logged) by Clip.
    return Cached(m_streams, clip, [&] {
        return MusicPtr(Mix_LoadMUS((m_assetRoot / clip.name).string().c_str()));
    });
}

Mix_Chunk* SdlAudioDevice::Clip(const engine::AudioClip& clip) {
    return Cached(m_clips, clip, [&] {
        const std::filesystem::path file = m_assetRoot / clip.name;
        ChunkPtr chunk(Mix_LoadWAV(file.string().c_str()));
        if (!chunk) {
            engine::Log::Error("Sound '" + clip.name + "' cannot be played: " + file.string() +
                               ": " + Mix_GetError());
        }
        return chunk;
    });
}

}  // namespace sdl
