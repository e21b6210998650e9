// The music read from its file as it plays: a WAV read a piece at a time, converted to the
// mixer's stereo frames and looping at its end, and the reader thread keeping the ring ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "backends/sdl/MusicStream.h"
#include "backends/sdl/WavFileReader.h"
#include "support/TempDir.h"
#include "tools/synth/Sound.h"
#include "tools/synth/WavFile.h"

using sdl::MusicStream;
using sdl::WavFileReader;

namespace {

constexpr int Rate = synth::Sound::SampleRate;

// A mono sound whose frame i is i / `frames` of full scale, so a reader's place shows.
synth::Sound Rising(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<float>(i) / static_cast<float>(frames);
    }
    return synth::Sound(1, samples);
}

class MusicStreamTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const synth::Sound& sound) {
        const auto file = dir.path() / "music.wav";
        synth::WavFile::Write(sound, file);
        return file;
    }
    test::TempDir dir;
};

TEST_F(MusicStreamTest, AMonoFileIsReadAsStereoAndLoopsBackToItsFirstFrame) {
    const std::size_t length = 1000;
    WavFileReader reader(Write(Rising(length)), Rate);
    ASSERT_TRUE(reader.open());
    // Pieces of odd sizes, so reads end inside the file's pieces and across its end.
    std::vector<float> heard;
    std::vector<float> piece(2 * 333);
    for (int read = 0; read < 7; ++read) {
        ASSERT_TRUE(reader.Read(piece));
        heard.insert(heard.end(), piece.begin(), piece.end());
    }
    for (const std::size_t frame : {std::size_t{0}, std::size_t{500}, length - 1, length,
                                    length + 1, 2 * length - 1, 2 * length + 330}) {
        const float expected = static_cast<float>(frame % length) / length;
        ASSERT_LT(frame * 2 + 1, heard.size());
        EXPECT_NEAR(heard[frame * 2], expected, 1e-4) << frame;
        EXPECT_EQ(heard[frame * 2], heard[frame * 2 + 1]) << "both channels";
    }
}

TEST_F(MusicStreamTest, FilesThatAreNoWavItReadsDoNotOpen) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A valid header with its format tag changed to 2 (a compressed WAV).
    auto compressed = synth::WavFile::Encode(Rising(10));
    compressed[20] = 2;
    for (const Case& c :
         {Case{"text", "not a sound at all"}, Case{"empty", ""},
          Case{"compressed", std::string(compressed.begin(), compressed.end())},
          Case{"cut in its header", std::string(compressed.begin(), compressed.begin() + 30)}}) {
        const auto file = dir.path() / "bad.wav";
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_FALSE(WavFileReader(file, Rate).open()) << c.name;
    }
    EXPECT_FALSE(WavFileReader(dir.path() / "missing.wav", Rate).open());
    EXPECT_EQ(MusicStream::Open(dir.path() / "missing.wav", Rate), nullptr);
}

TEST_F(MusicStreamTest, TheReaderKeepsTheRingAheadOfPlayWhileTheMusicLoops) {
    const std::size_t length = 5000;  // far shorter than the ring: it loops many times in it
    const auto stream = MusicStream::Open(Write(Rising(length)), Rate);
    ASSERT_NE(stream, nullptr);
    sdl::StreamBuffer& ring = stream->buffer();
    EXPECT_GT(ring.FilledFrames(), ring.capacity() / 2) << "filled before the music starts";

    std::vector<float> buffer(2 * 2048);
    std::size_t played = 0;
    for (int i = 0; i < 100; ++i) {
        // Give the reader the time a real buffer would.
        while (ring.FilledFrames() < 2048) {
            std::this_thread::yield();
        }
        ASSERT_EQ(ring.Read(buffer), 2048u);
        for (std::size_t f = 0; f < 2048; f += 97) {
            const float expected = static_cast<float>((played + f) % length) / length;
            ASSERT_NEAR(buffer[f * 2], expected, 1e-4) << played + f;
        }
        played += 2048;
    }
}

}  // namespace
