/*
 * Runs the synthesizer's command line once into a fresh directory and measures the nine WAV files
 * it wrote, then tests the command line's errors, the track mixer and the music loop's tempo rule
 * on their own. SetUpTestSuite keeps both the raw bytes and the samples that ParseWav decodes from
 * them, and the sound tests read these. Levels come from Peak, Rms and Loudness and are compared
 * in decibels; pitch and brightness come from PowerSpectrum, which windows a stretch and passes it
 * through Fft. The table Sounds drives the loops over the files, so a sound added to the tool
 * needs a row there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"
#include "tools/synth/CommandLine.h"
#include "tools/synth/GameSounds.h"
#include "tools/synth/MusicLoop.h"
#include "tools/synth/Track.h"
#include "tools/synth/WavFile.h"

namespace {

namespace fs = std::filesystem;

constexpr double FullScale = 32768.0;
constexpr int Rate = 44100;

double Decibels(double linear) {
    // The floor of 1e-12, which is -240 dB, keeps silence from giving minus infinity.
    return 20.0 * std::log10(std::max(linear, 1e-12));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    // Opened at the end so that tellg gives the size. A file that cannot be opened yields no
    // bytes, which ParseWav then reports as a missing header.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// A WAV file as the game's mixer would read it, parsed here on its own rather than through the
// synthesizer's writer, so that a fault in the writer cannot hide itself.
struct Wav {
    int channels = 0;
    std::vector<std::vector<double>> samples;  // per channel, ±1 full scale

    std::size_t frames() const { return samples.empty() ? 0 : samples[0].size(); }
    double seconds() const { return static_cast<double>(frames()) / Rate; }

    // Both channels together, as a child hears them from one small speaker.
    std::vector<double> Mono() const {
        std::vector<double> mono(frames(), 0.0);
        for (const std::vector<double>& channel : samples) {
            for (std::size_t i = 0; i < mono.size(); ++i) {
                // Dividing by the channel count makes this an average: 0.6 on one side and 0.2 on
                // the other give 0.4, and opposite signals cancel out.
                mono[i] += channel[i] / channels;
            }
        }
        return mono;
    }
};

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        // The first byte is the lowest: 44 AC 00 00 in hexadecimal gives 0xAC44, which is 44100.
        // The caller must know that the bytes exist, and four are the most that fit.
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

bool Tag(const std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view tag) {
    return at + 4 <= bytes.size() && std::equal(tag.begin(), tag.end(), bytes.begin() + at);
}

// Checks the RIFF layout and the PCM format chunk, then decodes the frames; on a broken file
// it records a failure naming the field and returns an empty Wav.
Wav ParseWav(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    Wav wav;
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        ADD_FAILURE() << name << ": no RIFF/WAVE header";
        return wav;
    }
    EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8) << name << ": RIFF size";
    bool haveFormat = false;
    int bits = 0;
    // Walks the chunks, each an 8-byte header of tag and size followed by its body. Unknown tags
    // are stepped over, and the walk ends at the first data chunk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            ADD_FAILURE() << name << ": a chunk runs past the end of the file";
            return wav;
        }
        if (Tag(bytes, at, "fmt ")) {
            EXPECT_EQ(size, 16u) << name << ": format chunk size";
            EXPECT_EQ(Little(bytes, body, 2), 1u) << name << ": PCM";
            wav.channels = static_cast<int>(Little(bytes, body + 2, 2));
            EXPECT_EQ(Little(bytes, body + 4, 4), static_cast<std::uint32_t>(Rate))
                << name << ": sample rate";
            bits = static_cast<int>(Little(bytes, body + 14, 2));
            EXPECT_EQ(bits, 16) << name << ": bits per sample";
            const std::uint32_t blockAlign = Little(bytes, body + 12, 2);
            EXPECT_EQ(blockAlign, static_cast<std::uint32_t>(wav.channels * 2))
                << name << ": block align";
            EXPECT_EQ(Little(bytes, body + 8, 4), Rate * blockAlign) << name << ": byte rate";
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat || bits != 16 || (wav.channels != 1 && wav.channels != 2)) {
                ADD_FAILURE() << name << ": the data chunk comes without a usable format chunk";
                return {};
            }
            EXPECT_EQ(size % static_cast<std::uint32_t>(wav.channels * 2), 0u)
                << name << ": data holds whole frames";
            wav.samples.assign(static_cast<std::size_t>(wav.channels), {});
            const std::size_t frames = size / static_cast<std::size_t>(wav.channels * 2);
            for (std::size_t frame = 0; frame < frames; ++frame) {
                for (int channel = 0; channel < wav.channels; ++channel) {
                    // The cast to 16 bits brings the sign back: 0xFFFF is read as 65535 and
                    // becomes -1. Channels are interleaved, so in a stereo file frame 3 of channel
                    // 1 starts at byte (3 · 2 + 1) · 2 = 14 of the body.
                    const auto raw = static_cast<std::int16_t>(
                        Little(bytes,
                               body + (frame * static_cast<std::size_t>(wav.channels) +
                                       static_cast<std::size_t>(channel)) *
                                          2,
                               2));
                    wav.samples[static_cast<std::size_t>(channel)].push_back(raw / FullScale);
                }
            }
            return wav;
        }
        // Chunks start at even offsets: an odd size is followed by a padding byte that the size
        // does not count, so a body of 5 bytes is stepped over as 6.
        at = body + size + (size & 1u);
    }
    ADD_FAILURE() << name << ": no data chunk";
    return {};
}

// ---- Measures

double Peak(const Wav& wav) {
    double peak = 0.0;
    for (const auto& channel : wav.samples) {
        for (double value : channel) {
            peak = std::max(peak, std::abs(value));
        }
    }
    return peak;
}

double Rms(std::span<const double> values) {
    double sum = 0.0;
    for (double value : values) {
        sum += value * value;
    }
    return values.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(values.size()));
}

// An in-place radix-2 transform, so the size must be a power of two. It first puts the values in
// bit-reversed order, then combines blocks of 2, 4, 8 and so on up to n, each pass building on the
// halves the one before has finished. The result is not scaled, which does no harm as the measures
// here only weigh bins against each other.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // j counts along with i but with its bits mirrored: for n = 8 it runs 0, 4, 2, 6, 1, 5, 3, 7.
    // Swapping only when i < j exchanges each pair once; a second swap would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> turn(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + length / 2] * w;
                // v is the value from the odd half, turned by w. Half a block further on the turn
                // differs only in sign, so one product serves both outputs.
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= turn;
            }
        }
    }
}

constexpr std::size_t WindowSize = 4096;

// The power spectrum of a Hann-windowed stretch of `mono` starting at `start`.
std::vector<double> PowerSpectrum(const std::vector<double>& mono, std::size_t start,
                                  std::size_t length) {
    std::vector<std::complex<double>> bins(WindowSize);
    // Takes at most one window and no more than is left. The inner min gives 0 for a start past
    // the end, where the unsigned subtraction would otherwise wrap round to a huge length. Bins
    // beyond the length stay zero, so a short stretch is padded and the bin spacing stays the
    // same.
    length = std::min({length, WindowSize, mono.size() - std::min(start, mono.size())});
    for (std::size_t i = 0; i < length; ++i) {
        // The fade spans the samples actually taken, not the whole window, so a short stretch also
        // begins and ends near zero and does not smear its energy over the spectrum.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(length));
        bins[i] = mono[start + i] * hann;
    }
    Fft(bins);
    std::vector<double> power(WindowSize / 2);
    for (std::size_t k = 0; k < power.size(); ++k) {
        power[k] = std::norm(bins[k]);
    }
    return power;
}

// Bins lie about 10.77 Hz apart, which is the finest step in pitch these measures can tell.
double BinHertz(std::size_t bin) {
    return static_cast<double>(bin) * Rate / static_cast<double>(WindowSize);
}

// The power-weighted mean frequency over the whole sound: low for a hum, high for a bell.
double SpectralCentroid(const Wav& wav) {
    const std::vector<double> mono = wav.Mono();
    double weighted = 0.0;
    double total = 0.0;
    // Overlapping windows through a short sound; some 64 spread evenly over the long music.
    const std::size_t hop = std::max(WindowSize / 2, mono.size() / 64);
    // 30 s of music are 1,323,000 samples, so the hop becomes 20,671 and the samples between the
    // windows are passed over. Below about 3 s the hop is 2048 and each window overlaps the next
    // by half.
    for (std::size_t start = 0; start < mono.size(); start += hop) {
        const std::vector<double> power = PowerSpectrum(mono, start, WindowSize);
        for (std::size_t k = 1; k < power.size(); ++k) {
            weighted += power[k] * BinHertz(k);
            total += power[k];
        }
    }
    return weighted / total;
}

// Short-term loudness: the loudest 50 ms of the sound, both channels heard together, as RMS.
// A short sound is measured over the same window as a long one, so a tick counts as quiet.
double Loudness(const Wav& wav) {
    const std::vector<double> mono = wav.Mono();
    const std::size_t window = Rate / 20;
    const std::size_t hop = Rate / 200;
    double loudest = 0.0;
    for (std::size_t start = 0; start < mono.size(); start += hop) {
        const std::size_t length = std::min(window, mono.size() - start);
        double sum = 0.0;
        for (std::size_t i = start; i < start + length; ++i) {
            sum += mono[i] * mono[i];
        }
        // Dividing by the full window even where fewer samples are left makes short sounds count
        // as quieter: 25 ms at a steady 1.0 come out as √0.5, about 0.71.
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    return loudest;
}

// The loudest frequency between `from` and `to` seconds.
double DominantHertz(const Wav& wav, double from, double to) {
    const std::vector<double> mono = wav.Mono();
    const auto start = static_cast<std::size_t>(from * Rate);
    const std::vector<double> power =
        PowerSpectrum(mono, start, static_cast<std::size_t>((to - from) * Rate));
    // The search skips bin 0, which is the constant part and not a pitch, but the distance is
    // taken from begin so that the result is still the bin number.
    const auto loudest = std::max_element(power.begin() + 1, power.end());
    return BinHertz(static_cast<std::size_t>(loudest - power.begin()));
}

// ---- The nine files, written once by the tool's own command line into a fresh directory

struct Expected {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

constexpr Expected Sounds[] = {
    {"accept.wav", 0.3, 0.5},   {"wrong.wav", 0.3, 0.4},   {"won.wav", 1.5, 2.5},
    {"click.wav", 0.04, 0.08},  {"pickup.wav", 0.08, 0.2}, {"land.wav", 0.1, 0.2},
    {"notyet.wav", 0.25, 0.35}, {"reveal.wav", 0.4, 0.7},  {"music.wav", 20.0, 60.0},
};

class SynthSoundsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_directory = std::make_unique<test::TempDir>();
        const std::string output = (s_directory->path() / "sounds").string();
        const std::string_view arguments[] = {output};
        std::ostringstream out;
        std::ostringstream errors;
        // Nothing is asserted here: the outcome and the error text are kept for a test to report.
        // If the tool fails, a file that was not written still gets an entry with no bytes and no
        // frames, so Sound and Bytes find each name in the table.
        s_outcome = synth::RunCommandLine(arguments, out, errors);
        s_errors = errors.str();
        for (const Expected& sound : Sounds) {
            const fs::path path = s_directory->path() / "sounds" / sound.file;
            s_bytes[sound.file] = ReadBytes(path);
            s_wavs[sound.file] = ParseWav(s_bytes[sound.file], sound.file);
        }
    }

    static void TearDownTestSuite() {
        s_wavs.clear();
        s_bytes.clear();
        s_directory.reset();
    }

    static const Wav& Sound(const std::string& file) { return s_wavs.at(file); }
    static const std::vector<std::uint8_t>& Bytes(const std::string& file) {
        return s_bytes.at(file);
    }

    static inline std::unique_ptr<test::TempDir> s_directory;
    // Starts as a failure, so that only a run that really finished can count as DONE.
    static inline synth::Outcome s_outcome = synth::Outcome::BAD_USE;
    static inline std::string s_errors;
    static inline std::map<std::string, std::vector<std::uint8_t>> s_bytes;
    static inline std::map<std::string, Wav> s_wavs;
};

TEST_F(SynthSoundsTest, TheToolWritesEverySoundAsA16BitWavOfItsIntendedLength) {
    ASSERT_EQ(s_outcome, synth::Outcome::DONE) << s_errors;
    for (const Expected& sound : Sounds) {
        const Wav& wav = Sound(sound.file);
        ASSERT_GT(wav.frames(), 0u) << sound.file;
        EXPECT_GE(wav.seconds(), sound.minSeconds) << sound.file;
        EXPECT_LE(wav.seconds(), sound.maxSeconds) << sound.file;
    }
    // Only the nine sounds: a stray partial file would mean a write was not finished.
    EXPECT_EQ(std::distance(fs::directory_iterator(s_directory->path() / "sounds"),
                            fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(std::size(Sounds)));
}

TEST_F(SynthSoundsTest, EverySoundStaysBelowMinusThreeDecibelsWithNoOffsetYetIsClearlyAudible) {
    for (const Expected& sound : Sounds) {
        const Wav& wav = Sound(sound.file);
        // -3 dB is about 0.71 of full scale and -14 dB about 0.2. The music has to fit in here as
        // well as under its own limit of -8 dB.
        EXPECT_LE(Decibels(Peak(wav)), -3.0) << sound.file;
        EXPECT_GE(Decibels(Peak(wav)), -14.0) << sound.file << " is too quiet to hear";
        for (const std::vector<double>& channel : wav.samples) {
            const double mean = std::accumulate(channel.begin(), channel.end(), 0.0) /
                                static_cast<double>(channel.size());
            EXPECT_LT(std::abs(mean), 1e-3) << sound.file << " has a DC offset";
        }
    }
}

TEST_F(SynthSoundsTest, OneShotsStartAndEndInSilenceWithoutBeingCutOff) {
    for (const Expected& sound : Sounds) {
        // The loop runs on from its end into its start, so it need not end in silence; its seam
        // has a test of its own.
        if (std::string_view(sound.file) == "music.wav") {
            continue;
        }
        const Wav& wav = Sound(sound.file);
        ASSERT_GT(wav.frames(), 0u) << sound.file;
        // This is 88 samples. The shortest length allowed in Sounds, 0.04 s, is 1764 frames, so
        // the tail fits into each one-shot.
        const std::size_t twoMilliseconds = Rate / 500;
        for (const std::vector<double>& channel : wav.samples) {
            EXPECT_LE(std::abs(channel.front()), 1.0 / FullScale) << sound.file;
            EXPECT_LE(std::abs(channel.back()), 1.0 / FullScale) << sound.file;
            // A note chopped at the end would still be loud in the last few milliseconds.
            const std::span<const double> tail(channel.end() - twoMilliseconds, channel.end());
            EXPECT_LT(Decibels(Rms(tail)), -50.0) << sound.file << " ends abruptly";
        }
    }
}

TEST_F(SynthSoundsTest, TheMusicIsCalmAndEvenWellUnderFullScale) {
    const Wav& music = Sound("music.wav");
    ASSERT_GT(music.frames(), 0u);
    EXPECT_LE(Decibels(Peak(music)), -8.0);
    const std::vector<double> mono = music.Mono();
    const double overall = Rms(mono);
    EXPECT_LT(Decibels(overall), -18.0);
    // No stretch of a bar's length drops out or stands out: parts that vanish or blare would
    // make the loop tiring, or make it sound broken.
    const std::size_t window = Rate * 12 / 5;  // one 4/4 bar at 100 beats per minute
    for (std::size_t start = 0; start + window <= mono.size(); start += window) {
        const double level = Rms(std::span<const double>(mono).subspan(start, window));
        EXPECT_NEAR(Decibels(level), Decibels(overall), 4.0)
            << "the bar at " << static_cast<double>(start) / Rate << " s";
    }
}

TEST_F(SynthSoundsTest, TheMusicFlowsFromItsLastSampleIntoItsFirstWithoutAClick) {
    const Wav& music = Sound("music.wav");
    ASSERT_GT(music.frames(), 1u);
    for (int channel = 0; channel < music.channels; ++channel) {
        const std::vector<double>& x = music.samples[static_cast<std::size_t>(channel)];
        std::vector<double> steps;
        steps.reserve(x.size());
        for (std::size_t i = 1; i < x.size(); ++i) {
            steps.push_back(std::abs(x[i] - x[i - 1]));
        }
        // The step that about 99 of 100 steps do not exceed: with 1000 steps it is index 990. At
        // least two frames were asserted above, so there is a step and the index lies within the
        // vector.
        const auto percentile =
            steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
        // Sorts only as far as needed to put the right value at percentile. It reorders the steps
        // and not x, whose ends are still needed for the seam.
        std::nth_element(steps.begin(), percentile, steps.end());
        const double seam = std::abs(x.front() - x.back());
        EXPECT_LE(seam, *percentile) << "channel " << channel << ": the loop point jumps by "
                                     << seam * FullScale << " steps";
    }
}

TEST_F(SynthSoundsTest, TheSoundsAreClearlyDifferentFromEachOther) {
    std::map<std::string, double> centroids;
    for (const Expected& sound : Sounds) {
        centroids[sound.file] = SpectralCentroid(Sound(sound.file));
    }
    // Each pair differs by a quarter or more in length or in brightness.
    for (const Expected& a : Sounds) {
        for (const Expected& b : Sounds) {
            // Leaves out a sound against itself and the second order of each pair, so nine sounds
            // make 36 pairs. The views compare the text; bare pointers would compare addresses.
            if (std::string_view(a.file) >= std::string_view(b.file)) {
                continue;
            }
            const double lengths = Sound(a.file).seconds() / Sound(b.file).seconds();
            const double brightness = centroids[a.file] / centroids[b.file];
            // Works whichever sound is on top of the fraction: 0.3 s against 0.4 s is 0.75, the
            // other way round it is 1.33, and both count as apart.
            const auto apart = [](double ratio) { return ratio >= 1.25 || ratio <= 1.0 / 1.25; };
            EXPECT_TRUE(apart(lengths) || apart(brightness))
                << a.file << " and " << b.file << ": lengths " << lengths << ", centroids "
                << centroids[a.file] << " Hz and " << centroids[b.file] << " Hz";
        }
    }
    // A wrong drop sounds low and soft against the bright chime of a right one.
    EXPECT_LT(centroids["wrong.wav"], centroids["accept.wav"] / 2.0);
}

TEST_F(SynthSoundsTest, TheMixPutsTheFanfareFirstTheChimeOverTheBoopAndClicksOverTheMusic) {
    struct Level {
        double peak;
        double loudness;
    };
    std::map<std::string, Level> mix;
    std::ostringstream table;
    table << "sound        peak dBFS  loudness dBFS\n";
    for (const Expected& sound : Sounds) {
        const Wav& wav = Sound(sound.file);
        // Peak looks at each channel on its own but Loudness at their average, so a sound panned
        // to one side can have a high peak and yet count as softer.
        const Level level{Decibels(Peak(wav)), Decibels(Loudness(wav))};
        mix[sound.file] = level;
        // Pads the name to the 13 columns of the heading. The count is unsigned, so file names
        // must not be longer than that or it would wrap round.
        table << sound.file << std::string(13 - std::string_view(sound.file).size(), ' ')
              << level.peak << "  " << level.loudness << "\n";
    }
    SCOPED_TRACE(table.str());
    for (const Expected& sound : Sounds) {
        if (std::string_view(sound.file) != "won.wav") {
            EXPECT_GT(mix["won.wav"].peak, mix[sound.file].peak) << sound.file;
            EXPECT_GT(mix["won.wav"].loudness, mix[sound.file].loudness) << sound.file;
        }
    }
    EXPECT_GE(mix["accept.wav"].peak, mix["wrong.wav"].peak + 3.0);
    EXPECT_GE(mix["accept.wav"].loudness, mix["wrong.wav"].loudness + 3.0);
    EXPECT_GE(mix["click.wav"].loudness, mix["music.wav"].loudness + 6.0);
    // The answers to a touch are small: under the chime, and under the boop of a wrong drop.
    for (const char* soft : {"pickup.wav", "land.wav", "notyet.wav"}) {
        EXPECT_LT(mix[soft].loudness, mix["wrong.wav"].loudness) << soft;
        EXPECT_GE(mix[soft].loudness, mix["music.wav"].loudness) << soft << " drowns in the music";
    }
}

TEST_F(SynthSoundsTest, TheAcceptChimeRisesAndTheWrongBoopFalls) {
    const Wav& accept = Sound("accept.wav");
    // The factor asks for a clear step and not just a higher bin: a start at 600 Hz would need
    // more than 780 Hz later.
    EXPECT_GT(DominantHertz(accept, 0.14, 0.30), 1.3 * DominantHertz(accept, 0.0, 0.065));
    const Wav& wrong = Sound("wrong.wav");
    EXPECT_LT(DominantHertz(wrong, 0.18, 0.34), DominantHertz(wrong, 0.0, 0.15) / 1.15);
}

TEST_F(SynthSoundsTest, RenderingAgainGivesTheSameBytes) {
    // The build writes the sounds anew on every change of the tool; the same code must give the
    // same files, or every build would hand the game different sounds.
    const struct {
        const char* file;
        synth::Sound (*make)();
    } cases[] = {{"accept.wav", synth::MakeAccept}, {"wrong.wav", synth::MakeWrong},
                 {"won.wav", synth::MakeWon},       {"click.wav", synth::MakeClick},
                 {"pickup.wav", synth::MakePickUp}, {"land.wav", synth::MakeLand},
                 {"notyet.wav", synth::MakeNotYet}, {"reveal.wav", synth::MakeReveal}};
    for (const auto& c : cases) {
        // Makes the sound again in this process and compares it, header included, with the file
        // the command line wrote earlier, so the two ways to a sound must agree as well.
        EXPECT_TRUE(synth::WavFile::Encode(c.make()) == Bytes(c.file)) << c.file;
    }
}

// ---- The command line

TEST(SynthCommandLineTest, BadUseIsOneLineWithTheUsageAndExitCodeTwo) {
    struct Case {
        std::vector<std::string_view> arguments;
        synth::Outcome outcome;
    };
    const Case cases[] = {
        {{}, synth::Outcome::BAD_USE},         {{"one", "two"}, synth::Outcome::BAD_USE},
        {{"--loud"}, synth::Outcome::BAD_USE}, {{""}, synth::Outcome::BAD_USE},
        {{"--help"}, synth::Outcome::DONE},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(synth::RunCommandLine(c.arguments, out, errors), c.outcome)
            << c.arguments.size() << " arguments";
        const std::string text = c.outcome == synth::Outcome::DONE ? out.str() : errors.str();
        EXPECT_NE(text.find("usage: tandora_synth OUTPUT_DIR"), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    EXPECT_EQ(static_cast<int>(synth::Outcome::BAD_USE), 2);
}

TEST(SynthCommandLineTest, AnUnwritableOutputIsOneLineNamingThePath) {
    test::TempDir directory;
    // A file where the directory should be, and a directory where a sound should be.
    const fs::path blocked = directory.path() / "blocked";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // tool runs.
    std::ofstream(blocked) << "not a directory";
    const fs::path sounds = directory.path() / "sounds";
    // This makes the parent too, so the output directory itself can be used and the failure comes
    // only with the sound.
    fs::create_directories(sounds / "accept.wav");

    struct Case {
        fs::path output;
        fs::path named;
    };
    for (const Case& c : {Case{blocked, blocked}, Case{sounds, sounds / "accept.wav"}}) {
        const std::string output = c.output.string();
        const std::string_view arguments[] = {output};
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(synth::RunCommandLine(arguments, out, errors), synth::Outcome::IO_ERROR);
        const std::string text = errors.str();
        EXPECT_NE(text.find(c.named.string()), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    // A failed write must not leave its unfinished file behind.
    EXPECT_FALSE(fs::exists(sounds / "accept.wav.partial"));
}

// ---- Building blocks

TEST(SynthTrackTest, ALoopTrackWrapsWhatRingsPastItsEndOntoItsStartAndACutTrackDropsIt) {
    // A slow ramp as the note, so that a seam in the wrong place shows as a jump.
    std::vector<float> note(600);
    for (std::size_t i = 0; i < note.size(); ++i) {
        // Each sample has its own value and none is zero, so a check shows which sample landed in
        // a frame.
        note[i] = static_cast<float>(i + 1) / 1000.0f;
    }
    struct Case {
        synth::Track::Wrap wrap;
        float first;  // what frame 0 holds: the note's 301st sample, or nothing
    };
    for (const Case& c :
         {Case{synth::Track::Wrap::LOOP, note[300]}, Case{synth::Track::Wrap::CUT, 0.0f}}) {
        synth::Track track(1, c.wrap, 1000);
        // Frames 700 to 999 take the note's first 300 samples. The other 300 go to frames 0 to 299
        // in a loop and nowhere in a cut, so frame 300 stays empty both ways.
        track.Mix(note, 700, 1.0);
        const synth::Sound sound = track.ToSound();
        ASSERT_EQ(sound.frames(), 1000u);
        EXPECT_FLOAT_EQ(sound.sample(700, 0), note[0]);
        EXPECT_FLOAT_EQ(sound.sample(999, 0), note[299]);
        EXPECT_FLOAT_EQ(sound.sample(0, 0), c.first);
        EXPECT_FLOAT_EQ(sound.sample(299, 0), c.first == 0.0f ? 0.0f : note[599]);
        EXPECT_FLOAT_EQ(sound.sample(300, 0), 0.0f);
    }
}

TEST(SynthTrackTest, ANoteLongerThanTheLoopWrapsAsOftenAsItRings) {
    // A held pad chord can outlast a short loop: every frame must get each pass of it.
    synth::Track track(2, synth::Track::Wrap::LOOP, 100);
    const std::vector<float> ones(250, 1.0f);
    track.Mix(ones, -30, 1.0, -1.0);  // fully left
    const synth::Sound sound = track.ToSound();
    // Starting at -30 is starting at frame 70; its 250 frames then cover 70..99, twice 0..99,
    // and 0..19.
    for (std::size_t frame : {std::size_t{0}, std::size_t{19}, std::size_t{20}, std::size_t{69},
                              std::size_t{70}, std::size_t{99}}) {
        // 30 + 100 + 100 + 20 makes the 250 frames. So frames 0 to 19 get the two whole passes and
        // the tail, 20 to 69 only the two, and 70 to 99 the two and the beginning.
        const float passes = frame < 20 ? 3.0f : (frame < 70 ? 2.0f : 3.0f);
        EXPECT_NEAR(sound.sample(frame, 0), passes, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(sound.sample(frame, 1), 0.0f, 1e-5f) << "frame " << frame;
    }
}

TEST(SynthMusicLoopTest, ATempoMustGiveWholeSamplesPerSixteenthSoBarsMeetExactly) {
    struct Case {
        int beatsPerMinute;
        bool accepted;
    };
    // A sixteenth lasts 44100 · 60 / (4 · tempo) samples, or 661,500 / tempo: 6615 at 100, 6300 at
    // 105 and 7350 at 90, but 6890.625 at 96 and about 6013.6 at 110. A tempo of 0 gives no length
    // at all and must be refused as well.
    for (const Case& c : {Case{100, true}, Case{105, true}, Case{90, true}, Case{96, false},
                          Case{110, false}, Case{0, false}}) {
        if (c.accepted) {
            const synth::MusicLoop loop(c.beatsPerMinute, 4, 8);
            // Compared as a product, so that no division can round a mismatch away: at 100 the
            // loop has 846,720 frames, and 100 times that is 32 beats · 60 · 44100.
            EXPECT_EQ(loop.frames() * static_cast<std::size_t>(c.beatsPerMinute),
                      std::size_t{8} * 4 * 60 * Rate)
                << c.beatsPerMinute;
        } else {
            EXPECT_THROW(synth::MusicLoop(c.beatsPerMinute, 4, 8), std::invalid_argument)
                << c.beatsPerMinute;
        }
    }
}

}  // namespace
