// Sound through the device, on SDL's dummy audio driver (it plays in real time to nowhere) and
// its disk driver (which writes what is heard to a file), and the silent run when no device
// can be opened.
#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>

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

// A mono 16-bit WAV of a tone, `seconds` long, at half the device's rate so that it is
// converted as it loads; quiet unless `amplitude` (of full scale 32,767) says otherwise.
void WriteWav(const std::filesystem::path& file, double seconds, int amplitude = 1000) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the host's own byte order. WAV fields are little-endian, so the file is
    // only valid when made on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 more header bytes and two bytes per sample.
    // Two seconds give 44,100 samples, so 88,236.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long, and the two values after it say plain PCM and one
    // channel.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of two bytes at 22,050 samples makes 44,100. The block size of
    // 2 and the 16 bits per sample that follow must agree with it.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A step of 0.1 radian per sample gives a tone near 351 Hz. The value goes through a
        // signed type first because converting a negative double straight to an unsigned one is
        // undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(amplitude * std::sin(i * 0.1))));
    }
}

// One environment variable set for a test's length, as it was afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = getenv(name)) {
            m_previous = old;
        }
        // Runs after the old value has been saved, as it overwrites it.
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (m_previous) {
            setenv(m_name, m_previous->c_str(), 1);
        } else {
            // A variable that was not set before is removed, not left behind empty.
            unsetenv(m_name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

// SDL reads this variable when its audio starts, so an object of this type has to be declared
// before the device in a test. Being destroyed in reverse order, it also outlives the device.
class ScopedAudioDriver : public ScopedEnvironment {
public:
    explicit ScopedAudioDriver(const char* driver) : ScopedEnvironment("SDL_AUDIODRIVER", driver) {}
};

// The peak of the stereo float frames from `from` to `to` seconds of a disk driver's file.
float Peak(const std::vector<float>& samples, double from, double to) {
    // Seconds become whole frames before doubling, so the scan starts on a left sample and not in
    // the middle of a frame. The start must not be negative.
    const auto first = static_cast<std::size_t>(from * sdl::SdlAudioDevice::Rate) * 2;
    const auto last =
        std::min(samples.size(), static_cast<std::size_t>(to * sdl::SdlAudioDevice::Rate) * 2);
    float peak = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

using test::LogCapture;

// Gives each test its own temporary folder with two clips of two seconds. That is long enough for
// the checks made right after a clip is started to find it still going.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    SdlAudioDeviceTest() {
        std::filesystem::create_directories(assets.path() / "sounds");
        WriteWav(assets.path() / "sounds/music.wav", 2.0);
        WriteWav(assets.path() / "sounds/pop.wav", 2.0);
    }
    test::TempDir assets;
};

TEST_F(SdlAudioDeviceTest, MusicPlaysOnItsVoiceUntilStoppedAndOneShotsDoNotCutIt) {
    ScopedAudioDriver driver("dummy");
    // Capturing starts before the device is built, so that anything logged while it opens is
    // counted too.
    LogCapture log;
    sdl::SdlAudioDevice audio(assets.path());
    ASSERT_FALSE(audio.silent());
    const auto music = audio.CreateVoice();
    const auto effects = audio.CreateVoice();

    audio.Play(music, AudioClip{"sounds/music.wav"}, true);
    EXPECT_TRUE(audio.IsPlaying(music));
    // Starts 80 one-shots of two seconds each, far faster than they can end, so they pile up on
    // both voices. The music has to survive that, and the empty log at the end shows that nothing
    // was reported on the way.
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
    EXPECT_TRUE(audio.IsStreaming(music)) << "the looping clip streams from its file";

    audio.Play(other, AudioClip{"sounds/pop.wav"}, true);
    EXPECT_TRUE(audio.IsPlaying(other));
    EXPECT_FALSE(audio.IsStreaming(other)) << "one stream at a time: a second loop plays whole";
    // Stopping the streaming voice must leave the loop on the other voice alone; it also frees the
    // stream that the next part takes up again.
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_TRUE(audio.IsPlaying(other));

    // A clip played once on the streaming voice replaces its music.
    audio.Play(music, AudioClip{"sounds/music.wav"}, true);
    EXPECT_TRUE(audio.IsStreaming(music));
    audio.Play(music, AudioClip{"sounds/pop.wav"}, false);
    EXPECT_FALSE(audio.IsStreaming(music));
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SdlAudioDeviceTest, ADestroyedVoicesSoundsStopWithIt) {
    ScopedAudioDriver driver("dummy");
    sdl::SdlAudioDevice audio(assets.path());
    ASSERT_FALSE(audio.silent());
    const auto first = audio.CreateVoice();
    const auto second = audio.CreateVoice();
    audio.Play(first, AudioClip{"sounds/music.wav"}, true);
    audio.Play(second, AudioClip{"sounds/pop.wav"}, true);
    audio.DestroyVoice(first);
    // The destroyed voice's handle is still asked about here, and has to answer that nothing
    // plays.
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));
    const auto third = audio.CreateVoice();
    // A new voice starts with nothing playing, whether or not its handle repeats the destroyed
    // one's.
    EXPECT_FALSE(audio.IsPlaying(third));
    audio.Play(third, AudioClip{"sounds/music.wav"}, true);
    EXPECT_TRUE(audio.IsStreaming(third)) << "the destroyed voice let go of the stream";
}

TEST_F(SdlAudioDeviceTest, TheClickAndTheMusicComeOutOfTheDevice) {
    // The disk driver writes every buffer it is given, in real time, in the device's frames.
    const auto output = assets.path() / "heard.raw";
    WriteWav(assets.path() / "sounds/click.wav", 0.1, 16000);
    ScopedAudioDriver driver("disk");
    // Has to be set before the device opens, because the disk driver opens its output file at that
    // moment.
    ScopedEnvironment file("SDL_DISKAUDIOFILE", output.string());
    {
        // The inner scope closes the device, and with it the file, before the samples are read
        // back.
        sdl::SdlAudioDevice audio(assets.path());
        if (audio.silent()) {
            GTEST_SKIP() << "this SDL has no disk audio driver";
        }
        const auto music = audio.CreateVoice();
        const auto effects = audio.CreateVoice();
        audio.SetVolume(music, 0.5f);
        audio.Play(music, AudioClip{"sounds/music.wav"}, true);
        audio.PlayOneShot(effects, AudioClip{"sounds/click.wav"});
        // The driver runs in real time, so this wait decides how much is recorded: well past the
        // click's 0.1 seconds, but well short of the music's two, so no loop point falls inside
        // it.
        SDL_Delay(600);
    }
    std::ifstream in(output, std::ios::binary);
    // The file is bare floats without a header, so its size divided by four is the sample count.
    std::vector<float> samples(static_cast<std::size_t>(std::filesystem::file_size(output)) /
                               sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    // Halved because each frame holds a left and a right float.
    const double seconds = static_cast<double>(samples.size()) / 2 / sdl::SdlAudioDevice::Rate;
    // With more than 0.4 seconds heard, the last 0.15 begin after 0.25, which leaves the click
    // time to end before the music is measured alone.
    ASSERT_GT(seconds, 0.4);
    // The click (about 0.49 of full scale) over the music (about 0.03 at 0.5), then the music
    // alone once the click has ended.
    EXPECT_NEAR(Peak(samples, 0.0, seconds), 0.5f, 0.03f);
    // The music's amplitude of 1000 out of 32,767 is about 0.031, and the voice's volume of 0.5
    // halves it to 0.015. A missing volume step would give twice the expected peak and fail.
    EXPECT_NEAR(Peak(samples, seconds - 0.15, seconds), 0.015f, 0.003f) << "the music goes on";
}

TEST_F(SdlAudioDeviceTest, AMissingClipLogsOneErrorNamingTheFile) {
    ScopedAudioDriver driver("dummy");
    LogCapture log;
    sdl::SdlAudioDevice audio(assets.path());
    const auto voice = audio.CreateVoice();
    audio.Play(voice, AudioClip{"sounds/missing.wav"}, false);
    // The same missing file is asked for a second time by another method, yet one log line is
    // expected in all: the failure is reported once, not per request.
    audio.PlayOneShot(voice, AudioClip{"sounds/missing.wav"});
    EXPECT_FALSE(audio.IsPlaying(voice));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::ERROR);
    EXPECT_NE(log.lines[0].message.find("sounds/missing.wav"), std::string::npos);
}

TEST_F(SdlAudioDeviceTest, WithoutAnAudioDeviceTheGameRunsSilentWithOneWarning) {
    // SDL knows no driver by this name, so its audio cannot start and the device has to fall back
    // to silence.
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
    // Unlike the loop, neither the one-shot nor the clip played once counts as playing in a silent
    // run.
    EXPECT_FALSE(audio.IsPlaying(effects));
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music));

    // One line covers the failed opening and all the calls after it, so playing into silence must
    // not log again.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::WARNING);
    EXPECT_NE(log.lines[0].message.find("silent"), std::string::npos);
}

// The names of this process's threads, as the system lists them.
std::vector<std::string> ThreadNames() {
    std::vector<std::string> names;
    // Linux keeps one folder per thread here. A thread that ends before its name is read still
    // adds an empty name, so the count follows the folders listed.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

TEST_F(SdlAudioDeviceTest, ASilentRunLeavesNoSoundThreadWaking) {
    // ALSA with a device that does not exist: SDL's sound system starts, with its thread that
    // looks for new devices ten times a second, and the device cannot be opened.
    ScopedAudioDriver driver("alsa");
    ScopedEnvironment device("AUDIODEV", "tandora-no-such-device");
    // A trial start that shows whether ALSA works here at all, and lets the threads be counted
    // while SDL's sound system runs.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        GTEST_SKIP() << "this SDL cannot start ALSA: " << SDL_GetError();
    }
    const auto running = ThreadNames().size();
    // SDL counts starts of a subsystem, so this one has to be undone or the later checks for zero
    // could not hold.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    LogCapture log;
    {
        sdl::SdlAudioDevice audio(assets.path());
        ASSERT_TRUE(audio.silent());
        audio.LetGoIfSilent();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's sound system is left running";
        // The earlier count included the sound system's own thread, so a strictly smaller one
        // shows that it has ended.
        EXPECT_LT(ThreadNames().size(), running) << "a sound thread still runs";
        const auto music = audio.CreateVoice();
        // Voices must go on working after the sound system has been let go, with looping music
        // still counted as playing.
        audio.Play(music, AudioClip{"sounds/music.wav"}, true);
        EXPECT_TRUE(audio.IsPlaying(music));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SdlAudioDeviceTest, AnOpenDeviceKeepsSdlsSoundSystemUntilItCloses) {
    ScopedAudioDriver driver("dummy");
    {
        sdl::SdlAudioDevice audio(assets.path());
        ASSERT_FALSE(audio.silent());
        // The same call as in the silent run, but with an open device it must change nothing.
        audio.LetGoIfSilent();
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    // Checked after the scope, as it is the device's destructor that has to shut SDL's audio down.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
