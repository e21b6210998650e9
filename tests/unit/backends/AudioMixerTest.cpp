// The sound device's mixing on its own, with no audio device: what comes out of a buffer for
// the sounds playing in it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "backends/sdl/AudioMixer.h"
#include "backends/sdl/StreamBuffer.h"

using sdl::AudioMixer;
using sdl::StreamBuffer;

namespace {

// Samples are interleaved: channel c of frame i is at i * Stereo + c.
constexpr std::size_t Stereo = AudioMixer::Channels;

// `frames` stereo frames of one value on the left and another on the right.
std::vector<float> Constant(std::size_t frames, float left, float right) {
    std::vector<float> samples(frames * Stereo);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i * Stereo] = left;
        samples[i * Stereo + 1] = right;
    }
    return samples;
}

// Frames 0, 1, 2, ... on both channels, so a test can see where a clip was read from.
std::vector<float> Ramp(std::size_t frames) {
    std::vector<float> samples(frames * Stereo);
    for (std::size_t i = 0; i < frames; ++i) {
        // Divided by 1000 to stay well within full scale: frame 3 is 0.003. The tests multiply by
        // 1000 to get the frame number back.
        samples[i * Stereo] = samples[i * Stereo + 1] = static_cast<float>(i) / 1000.0f;
    }
    return samples;
}

TEST(AudioMixerTest, TwoSoundsAddUpAtTheirVoicesVolumes) {
    AudioMixer mixer;
    const auto music = Constant(64, 0.4f, -0.4f);
    const auto click = Constant(64, 0.2f, 0.1f);
    // The arguments after the clip are whether it loops, whether it is the voice's main sound
    // (otherwise a one-shot), and the volume.
    mixer.Play(1, music, true, true, 0.5f);
    mixer.Play(2, click, false, false, 1.0f);
    // Filled with 9 so that the test fails if Mix adds to what the buffer held instead of
    // overwriting it.
    std::vector<float> out(16 * Stereo, 9.0f);
    EXPECT_EQ(mixer.Mix(out), 2u);
    for (std::size_t i = 0; i < out.size(); i += Stereo) {
        // Left is 0.4 * 0.5 + 0.2 = 0.4, right is -0.4 * 0.5 + 0.1 = -0.1.
        EXPECT_FLOAT_EQ(out[i], 0.4f);
        EXPECT_FLOAT_EQ(out[i + 1], -0.1f);
    }
}

TEST(AudioMixerTest, TheSumIsClampedToFullScale) {
    struct Case {
        float each;
        float expected;
    };
    // Two equal one-shots are summed: 1.4 is clamped to 1, -1.4 to -1, and 0.6 passes unchanged.
    for (const Case c : {Case{0.7f, 1.0f}, Case{-0.7f, -1.0f}, Case{0.3f, 0.6f}}) {
        AudioMixer mixer;
        const auto loud = Constant(8, c.each, c.each);
        mixer.Play(1, loud, false, false, 1.0f);
        mixer.Play(1, loud, false, false, 1.0f);
        std::vector<float> out(8 * Stereo);
        mixer.Mix(out);
        for (const float sample : out) {
            EXPECT_FLOAT_EQ(sample, c.expected) << c.each;
        }
    }
}

// The clip fills 5 of the buffer's 8 frames. The remaining 3 must be written as silence, and the
// next Mix finds nothing left to play.
TEST(AudioMixerTest, AClipThatEndsMidBufferLeavesSilenceAndStopsItsVoice) {
    AudioMixer mixer;
    const auto clip = Constant(5, 0.5f, 0.5f);
    mixer.Play(1, clip, false, true, 1.0f);
    std::vector<float> out(8 * Stereo);
    mixer.Mix(out);
    for (std::size_t frame = 0; frame < 8; ++frame) {
        EXPECT_FLOAT_EQ(out[frame * Stereo], frame < 5 ? 0.5f : 0.0f) << frame;
    }
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_EQ(mixer.Mix(out), 0u);
}

// A clip of 3 frames against buffers of 4: the first buffer holds 0, 1, 2, 0 and the second has to
// go on with 1, 2, 0, 1, so the position must survive both the loop and the buffer's end.
TEST(AudioMixerTest, ALoopingClipGoesOnFromItsFirstFrameAcrossBuffers) {
    AudioMixer mixer;
    const auto clip = Ramp(3);
    mixer.Play(1, clip, true, true, 1.0f);
    std::vector<float> out(4 * Stereo);
    std::vector<float> heard;
    for (int buffer = 0; buffer < 2; ++buffer) {
        mixer.Mix(out);
        for (std::size_t i = 0; i < out.size(); i += Stereo) {
            heard.push_back(out[i] * 1000.0f);
        }
    }
    const std::vector<float> expected = {0, 1, 2, 0, 1, 2, 0, 1};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_NEAR(heard[i], expected[i], 1e-3) << i;
    }
    EXPECT_TRUE(mixer.IsPlaying(1));
}

TEST(AudioMixerTest, AVolumeChangeGlidesOverOneBufferThenHolds) {
    AudioMixer mixer;
    const auto clip = Constant(64, 1.0f, 1.0f);
    mixer.Play(1, clip, true, true, 1.0f);
    // Changed before the first Mix, yet that buffer still starts at the old volume.
    mixer.SetVolume(1, 0.0f);
    std::vector<float> out(8 * Stereo);
    mixer.Mix(out);
    for (std::size_t frame = 1; frame < 8; ++frame) {
        EXPECT_LT(out[frame * Stereo], out[(frame - 1) * Stereo]) << "no step, no click";
    }
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    // The last frame of the glide is still above silence; the new volume holds from the next
    // buffer on.
    EXPECT_GT(out[7 * Stereo], 0.0f);
    mixer.Mix(out);
    for (const float sample : out) {
        EXPECT_EQ(sample, 0.0f);
    }
}

TEST(AudioMixerTest, ASilentSoundIsNeverMixedYetKeepsTime) {
    // Samples that are no number would spoil the sum if a silent sound were mixed in at 0.
    AudioMixer mixer;
    // Not-a-number times 0 is still not a number, so even mixing at volume 0 would show in the
    // left channel.
    auto clip = Constant(10, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    mixer.Play(1, clip, false, true, 0.0f);
    // The silent buffer uses up 6 of the clip's 10 frames, which leaves 4 for the next.
    std::vector<float> out(6 * Stereo);
    EXPECT_EQ(mixer.Mix(out), 0u);
    for (const float sample : out) {
        EXPECT_EQ(sample, 0.0f);
    }
    EXPECT_TRUE(mixer.IsPlaying(1));

    // Heard again from where it would be by now, gliding in from silence.
    std::fill(clip.begin(), clip.end(), 0.5f);
    mixer.SetVolume(1, 1.0f);
    EXPECT_EQ(mixer.Mix(out), 1u);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_GT(out[3 * Stereo], 0.0f);
    EXPECT_EQ(out[4 * Stereo], 0.0f) << "the clip's last 4 frames ended there";
    EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST(AudioMixerTest, AMainSoundReplacesTheLastOneAndStoppingLeavesOtherVoices) {
    AudioMixer mixer;
    const auto first = Constant(64, 0.1f, 0.1f);
    const auto second = Constant(64, 0.2f, 0.2f);
    mixer.Play(1, first, true, true, 1.0f);
    mixer.Play(1, second, true, true, 1.0f);
    mixer.Play(1, first, false, false, 1.0f);
    mixer.Play(2, first, true, true, 1.0f);
    std::vector<float> out(4 * Stereo);
    mixer.Mix(out);
    // The second main sound, the one-shot and voice 2 give 0.2 + 0.1 + 0.1. The replaced main
    // sound would have added another 0.1.
    EXPECT_FLOAT_EQ(out[0], 0.4f);

    mixer.StopMain(1);
    // IsPlaying speaks for the main sound alone: it is false here although the voice's one-shot
    // can still be heard.
    EXPECT_FALSE(mixer.IsPlaying(1));
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.2f) << "the one-shot plays on beside the other voice";
    mixer.StopAll(1);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_TRUE(mixer.IsPlaying(2));
}

// The slots are filled without any Mix in between, so no sound can end and free one. A refused
// sound is reported by Play returning false.
TEST(AudioMixerTest, OneShotsBeyondTheLastSlotAreDropped) {
    AudioMixer mixer;
    const auto clip = Constant(64, 0.0f, 0.0f);
    for (std::size_t i = 0; i < AudioMixer::MaxSounds; ++i) {
        EXPECT_TRUE(mixer.Play(1, clip, false, false, 1.0f));
    }
    EXPECT_FALSE(mixer.Play(1, clip, false, false, 1.0f));
}

// Out-of-range volumes go to the nearer limit, 1.5 to 1 and -1 to 0. Not-a-number compares false
// with everything, so it needs a defined result of its own, which is silence.
TEST(AudioMixerTest, VolumesThatAreNoNumberOrOutOfRangeAreKeptWithinSilenceAndFull) {
    struct Case {
        float volume;
        float level;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        EXPECT_EQ(AudioMixer::Level(c.volume), c.level) << c.volume;
    }
}

TEST(AudioMixerTest, AStreamPlaysWhatItsRingHoldsThenSilenceUntilMoreComes) {
    AudioMixer mixer;
    StreamBuffer stream(16);
    const auto music = Constant(3, 0.25f, -0.25f);
    // Three frames for a buffer of four: frames 0 to 2 carry the music and frame 3 is silent.
    stream.Write(music);
    mixer.PlayStream(1, stream, 1.0f);
    EXPECT_TRUE(mixer.IsStreaming(1));
    std::vector<float> out(4 * Stereo);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[2 * Stereo + 1], -0.25f);
    EXPECT_EQ(out[3 * Stereo], 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(1)) << "a late reader does not stop the music";

    mixer.SetVolume(1, 0.0f);
    // Lets the glide down to silence finish first, so that the next buffer is silent from its
    // start.
    mixer.Mix(out);
    stream.Write(music);
    EXPECT_EQ(mixer.Mix(out), 0u);
    EXPECT_EQ(stream.FilledFrames(), 0u) << "a silent stream is still played through";
}

TEST(StreamBufferTest, FramesComeOutInOrderAcrossTheRingsEnd) {
    StreamBuffer ring(4);
    std::vector<float> out(3 * Stereo);
    std::vector<float> heard;
    for (int round = 0; round < 3; ++round) {
        // The last three frames of a growing ramp are 0 to 2, then 3 to 5, then 6 to 8, so each
        // round's first frame identifies it.
        const auto frames = Ramp(3 * (round + 1));
        EXPECT_EQ(ring.Write(std::span(frames).last(3 * Stereo)), 3u);
        // Three of the ring's four places are taken, so one more frame fits.
        EXPECT_EQ(ring.Write(frames), 1u) << "only as much as there is room for";
        EXPECT_EQ(ring.Read(out), 3u);
        heard.push_back(out[0] * 1000.0f);
        // Drops that extra frame, leaving the ring empty for the next round.
        ring.Skip(1);
    }
    const std::vector<float> expected = {0, 3, 6};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(heard[i], expected[i], 1e-3) << i;
    }
}

// Reads of 2 frames take the full ring of 8 down to 6, 4, 2 and 0. Everything runs on one thread,
// so WaitForRoom can return true only because of a request made by an earlier read.
TEST(StreamBufferTest, TheWriterIsWokenOnceWhenTheRingIsHalfPlayedAndForGoodWhenClosed) {
    StreamBuffer ring(8);
    const auto frames = Constant(8, 0.0f, 0.0f);
    ring.Write(frames);
    std::vector<float> out(2 * Stereo);
    ring.Read(out);
    ring.Read(out);
    ring.Read(out);  // below half: asks once
    ring.Read(out);
    EXPECT_TRUE(ring.WaitForRoom()) << "returns at once: the reader asked";
    ring.Close();
    EXPECT_FALSE(ring.WaitForRoom());
    // Asked twice because closing is lasting, not a single wake-up that the first wait uses up.
    EXPECT_FALSE(ring.WaitForRoom());
}

}  // namespace
