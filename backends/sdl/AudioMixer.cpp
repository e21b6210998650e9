/*
 * Mixes a fixed array of sound slots into stereo float buffers. Play and PlayStream claim a slot
 * through Start, and a slot whose owner is 0 is free. Mix cuts the buffer into blocks, and
 * MixBlock sends each sound either to MixSound, which adds its samples, or to Skip, which only
 * moves its position. When either reports the end, MixBlock frees the slot. SetVolume changes only
 * the wanted volume; the next block glides to it.
 */
#include "backends/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace sdl {

// One whole block, the most that MixSound asks of a stream at once.
AudioMixer::AudioMixer() : m_streamScratch(BlockFrames * Channels, 0.0f) {}

float AudioMixer::Level(float volume) {
    // NaN is caught first because std::clamp would hand it back unchanged, and it would then spoil
    // the whole sum.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// ---- Starting and stopping

AudioMixer::Sound* AudioMixer::Start(Owner owner, bool main, float volume) {
    // Stopping first frees the old main sound's slot, so replacing it works even with all slots
    // taken.
    if (main) {
        StopMain(owner);
    }
    const auto free =
        std::find_if(m_sounds.begin(), m_sounds.end(), [](const Sound& s) { return s.owner == 0; });
    if (free == m_sounds.end()) {
        return nullptr;
    }
    // A new sound starts at its volume: gliding in would soften a click's attack.
    *free = Sound{};
    free->owner = owner;
    free->main = main;
    free->volume = free->heard = Level(volume);
    return &*free;
}

bool AudioMixer::Play(Owner owner, std::span<const float> clip, bool loop, bool main,
                      float volume) {
    Sound* sound = Start(owner, main, volume);
    if (sound == nullptr) {
        return false;
    }
    sound->clip = clip;
    // An empty clip must not loop: MixSound would go round forever without adding a frame, and
    // Skip would divide by a length of zero.
    sound->loop = loop && !clip.empty();
    return true;
}

bool AudioMixer::PlayStream(Owner owner, StreamBuffer& stream, float volume) {
    Sound* sound = Start(owner, true, volume);
    if (sound == nullptr) {
        return false;
    }
    sound->stream = &stream;
    return true;
}

void AudioMixer::StopMain(Owner owner) {
    for (Sound& sound : m_sounds) {
        if (sound.owner == owner && sound.main) {
            sound = Sound{};
        }
    }
}

void AudioMixer::StopAll(Owner owner) {
    for (Sound& sound : m_sounds) {
        if (sound.owner == owner) {
            sound = Sound{};
        }
    }
}

void AudioMixer::SetVolume(Owner owner, float volume) {
    for (Sound& sound : m_sounds) {
        if (sound.owner == owner) {
            sound.volume = Level(volume);
        }
    }
}

bool AudioMixer::IsPlaying(Owner owner) const {
    return std::any_of(m_sounds.begin(), m_sounds.end(),
                       [&](const Sound& s) { return s.owner == owner && s.main; });
}

bool AudioMixer::IsStreaming(Owner owner) const {
    return std::any_of(m_sounds.begin(), m_sounds.end(),
                       [&](const Sound& s) { return s.owner == owner && s.stream != nullptr; });
}

// ---- Mixing

std::size_t AudioMixer::Mix(std::span<float> frames) {
    std::fill(frames.begin(), frames.end(), 0.0f);
    std::size_t mixed = 0;
    // A buffer of 5000 frames is mixed as 2048, 2048 and 904. A volume glide ends within the first
    // block.
    for (std::size_t at = 0; at < frames.size(); at += BlockFrames * Channels) {
        const std::size_t size = std::min(BlockFrames * Channels, frames.size() - at);
        // The largest block count is taken, not the sum, so a sound heard in three blocks still
        // counts once.
        mixed = std::max(mixed, MixBlock(frames.subspan(at, size)));
    }
    // Clamped only after every sound is added, so 0.8 + 0.7 - 0.6 comes out as 0.9 and not as 0.4.
    for (float& sample : frames) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    return mixed;
}

std::size_t AudioMixer::MixBlock(std::span<float> frames) {
    std::size_t mixed = 0;
    for (Sound& sound : m_sounds) {
        if (sound.owner == 0) {
            continue;
        }
        bool playing;
        // Both must be zero: a sound just muted still has its old heard volume and needs one more
        // mixed block to fade out.
        if (sound.heard == 0.0f && sound.volume == 0.0f) {
            playing = Skip(sound, frames.size() / Channels);
        } else {
            playing = MixSound(sound, frames);
            ++mixed;
        }
        if (!playing) {
            sound = Sound{};
        }
    }
    return mixed;
}

bool AudioMixer::MixSound(Sound& sound, std::span<float> frames) {
    const std::size_t count = frames.size() / Channels;
    // From 1 to 0 over 2048 frames the gain falls by 1/2048 a frame. The next block starts exactly
    // on the wanted volume, so rounding does not build up.
    const float step = (sound.volume - sound.heard) / static_cast<float>(count);
    float gain = sound.heard;
    sound.heard = sound.volume;
    auto add = [&](std::span<const float> samples, std::size_t into) {
        for (std::size_t i = 0; i < samples.size(); i += Channels) {
            frames[into + i] += samples[i] * gain;
            frames[into + i + 1] += samples[i + 1] * gain;
            // Stepped once per frame, so both channels share a gain. It is captured by reference,
            // so the glide runs on when a looping clip wraps.
            gain += step;
        }
    };
    if (sound.stream != nullptr) {
        // Frames the reader has not caught up with yet are silence; the music goes on.
        const std::span<float> scratch(m_streamScratch.data(), frames.size());
        add(scratch.first(sound.stream->Read(scratch) * Channels), 0);
        return true;
    }
    std::size_t done = 0;
    while (done < count) {
        const std::size_t left = sound.clip.size() / Channels - sound.position;
        const std::size_t n = std::min(left, count - done);
        add(sound.clip.subspan(sound.position * Channels, n * Channels), done * Channels);
        done += n;
        sound.position += n;
        // Tested right after adding, so a clip that ends exactly with the block frees its slot now
        // instead of one block later.
        if (sound.position * Channels >= sound.clip.size()) {
            if (!sound.loop) {
                return false;
            }
            sound.position = 0;
        }
    }
    return true;
}

bool AudioMixer::Skip(Sound& sound, std::size_t count) {
    if (sound.stream != nullptr) {
        sound.stream->Skip(count);
        return true;
    }
    const std::size_t length = sound.clip.size() / Channels;
    sound.position += count;
    if (sound.position >= length) {
        if (!sound.loop) {
            return false;
        }
        // The count may pass the end several times: at 900 in a clip of 1000 frames, skipping 2048
        // gives 2948 and lands on 948.
        sound.position %= length;
    }
    return true;
}

}  // namespace sdl
