// Sound through the mixer, on SDL's dummy audio driver (it plays in real time to nowhere), and
// the silent run when no device can be opened.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using engine::AudioClip;
using engine::LogLevel;

namespace {

// A mono 16-bit WAV of a quiet tone, `seconds` long.
void WriteWav(const std::filesystem::path& file, double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.1))));
    }
}

class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = getenv("SDL_AUDIODRIVER")) {
            m_previous = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (m_previous) {
            setenv("SDL_AUDIODRIVER", m_previous->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> m_previous;
};

using test::LogCapture;

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    SdlAudioDeviceTest() {
        std::filesystem::create_directories(assets.path() / "sounds");
        WriteWav(assets.path() / "sounds/music.wav", 2.0);
        WriteWav(assets.path() / "sounds/pop.wav", 2.0);
    }
    test::TempDir assets;
};

TEST_F(SdlAudioDeviceTest, VolumeMapsOntoTheMixersRangeClamped) {
    struct Case {
        float volume;
        int mixer;
    };
    for (const Case c : {Case{0, 0}, Case{0.5f, 64}, Case{1, 128}, Case{1.5f, 128}, Case{-1, 0}}) {
        EXPECT_EQ(sdl::SdlAudioDevice::MixerVolume(c.volume), c.mixer) << c.volume;
    }
}

TEST_F(SdlAudioDeviceTest, MusicPlaysOnItsVoiceUntilStoppedAndOneShotsDoNotCutIt) {
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    sdl::SdlAudioDevice audio(assets.path());
    ASSERT_FALSE(audio.silent());
    const auto music = audio.CreateVoice();
    const auto effects = audio.CreateVoice();
    EXPECT_NE(audio.channel(music), audio.channel(effects));

    audio.Play(music, AudioClip{"sounds/music.wav"}, true);
    EXPECT_TRUE(audio.IsPlaying(music));
    for (int i = 0; i < 40; ++i) {
        audio.PlayOneShot(effects, AudioClip{"sounds/pop.wav"});
        audio.PlayOneShot(music, AudioClip{"sounds/pop.wav"});
    }
    EXPECT_TRUE(audio.IsPlaying(music)) << "one-shots play beside the main clip";
    EXPECT_FALSE(audio.IsPlaying(effects)) << "one-shots are not the voice's main clip";

    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SdlAudioDeviceTest, TheMusicStreamsAtItsVoicesVolumeAndASecondLoopPlaysBesideIt) {
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    sdl::SdlAudioDevice audio(assets.path());
    ASSERT_FALSE(audio.silent());
    const auto music = audio.CreateVoice();
    const auto other = audio.CreateVoice();
    audio.SetVolume(music, 0.5f);
    audio.Play(music, AudioClip{"sounds/music.wav"}, true);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the looping clip streams from its file";
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio.SetVolume(music, 0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    audio.Play(other, AudioClip{"sounds/pop.wav"}, true);
    EXPECT_TRUE(audio.IsPlaying(other)) << "one stream at a time: a second loop plays whole";
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(audio.IsPlaying(other));

    // A clip played once on the streaming voice replaces its music.
    audio.Play(music, AudioClip{"sounds/music.wav"}, true);
    audio.Play(music, AudioClip{"sounds/pop.wav"}, false);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SdlAudioDeviceTest, ADestroyedVoiceGivesItsChannelToTheNextOne) {
    ScopedAudioDriver driver("dummy");
    sdl::SdlAudioDevice audio(assets.path());
    ASSERT_FALSE(audio.silent());
    const auto first = audio.CreateVoice();
    const auto second = audio.CreateVoice();
    const int channel = audio.channel(first);
    audio.Play(first, AudioClip{"sounds/music.wav"}, true);
    audio.DestroyVoice(first);
    const auto third = audio.CreateVoice();
    EXPECT_EQ(audio.channel(third), channel);
    EXPECT_FALSE(audio.IsPlaying(third)) << "the destroyed voice's clip stopped with it";
    EXPECT_NE(audio.channel(second), channel);
}

TEST_F(SdlAudioDeviceTest, AMissingClipLogsOneErrorNamingTheFile) {
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    sdl::SdlAudioDevice audio(assets.path());
    const auto voice = audio.CreateVoice();
    audio.Play(voice, AudioClip{"sounds/missing.wav"}, false);
    audio.PlayOneShot(voice, AudioClip{"sounds/missing.wav"});
    EXPECT_FALSE(audio.IsPlaying(voice));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::ERROR);
    EXPECT_NE(log.lines[0].message.find("sounds/missing.wav"), std::string::npos);
}

TEST_F(SdlAudioDeviceTest, WithoutAnAudioDeviceTheGameRunsSilentWithOneWarning) {
    ScopedAudioDriver driver("no-such-driver");
    LogCapture log;
    sdl::SdlAudioDevice audio(assets.path());
    EXPECT_TRUE(audio.silent());
    const auto music = audio.CreateVoice();
    const auto effects = audio.CreateVoice();
    audio.SetVolume(music, 0.5f);
    audio.Play(music, AudioClip{"sounds/music.wav"}, true);
    audio.PlayOneShot(effects, AudioClip{"sounds/pop.wav"});
    audio.Play(effects, AudioClip{"sounds/pop.wav"}, false);
    EXPECT_TRUE(audio.IsPlaying(music)) << "looping music counts as playing until stopped";
    EXPECT_FALSE(audio.IsPlaying(effects));
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::WARNING);
    EXPECT_NE(log.lines[0].message.find("silent"), std::string::npos);
}

}  // namespace
