/*
 * Boots the game without a display and checks its application root: how volumes turn into device
 * calls, how the music ducks under a fanfare, which root answers once a second one appears, and at
 * what volumes a new run starts. Volume settings go in through PrefsController, reach the audio by
 * the application's subscription, and are read back from the audio sources and from the calls the
 * recording device kept. Tests that count calls within a running game clear them just before the
 * step in question, so earlier calls do not count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Application.h"
#include "app/AudioController.h"
#include "app/RatingANDROID.h"
#include "app/RatingEDITOR.h"
#include "engine/core/Log.h"
#include "persistence/PrefsController.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

using Action = headless::RecordingAudioDevice::Action;

namespace {

// Counts over every voice and clip since the last ClearCalls, so a sound effect's call would count
// like the music's.
int Count(const headless::RecordingAudioDevice& audio, Action action) {
    int count = 0;
    for (const auto& call : audio.calls()) {
        count += call.action == action ? 1 : 0;
    }
    return count;
}

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { game.StartMainScene(); }
    // Looked up anew at each use, so once another root takes over this gives that root's
    // controller. The main scene must have been started, as the constructor does.
    AudioController& audio() { return *Application::AudioController(); }
    engine::AudioSource& music() { return *audio().background(); }

    test::HeadlessGame game;
};

TEST_F(ApplicationTest, TheBootSceneLoadsTheMainSceneWhichAsksForSixtyFramesASecond) {
    EXPECT_EQ(game.game().engine().scenes().activeScene(), GameScenes::MainScene);
    EXPECT_EQ(game.platform().targetFrameRate(), 60);
    EXPECT_NE(Application::AudioController(), nullptr);
    EXPECT_NE(Application::RatingController(), nullptr);
    EXPECT_EQ(&Application::PrefsController(), &PrefsController::Instance());
}

TEST_F(ApplicationTest, TheMusicStopsAndStartsOnlyWhereItsVolumeCrossesTheSilenceThreshold) {
    struct Case {
        float from;
        float to;
        int stops;
        int starts;
    };
    // The threshold of 0.1 itself is audible: 0.05 to 0.1 starts the music and 0.1 to 0.09 stops
    // it, while 0.05 to 0 stays below it and causes neither call.
    for (const Case c :
         {Case{1.0f, 0.5f, 0, 0}, Case{0.5f, 0.0f, 1, 0}, Case{0.0f, 0.3f, 0, 1},
          Case{0.05f, 0.0f, 0, 0}, Case{0.05f, 0.1f, 0, 1}, Case{0.1f, 0.09f, 1, 0}}) {
        PrefsController::Instance().MusicVolume().setValue(c.from);
        // Getting to the starting volume can itself cross the threshold, as from the third case's
        // 0.3 to the fourth's 0.05. Those calls must not count.
        game.audio().ClearCalls();

        PrefsController::Instance().MusicVolume().setValue(c.to);

        EXPECT_EQ(Count(game.audio(), Action::STOP), c.stops) << c.from << " to " << c.to;
        EXPECT_EQ(Count(game.audio(), Action::PLAY), c.starts) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(music().volume(), c.to);
        EXPECT_EQ(music().isPlaying(), c.to >= 0.1f) << c.from << " to " << c.to;
    }
}

TEST_F(ApplicationTest, AVolumeThatIsNoNumberIsSilence) {
    // NaN compares false with every number, so a clamp made of plain comparisons could let it
    // through. The exact comparisons with 0 fail if it does.
    music().setVolume(std::nanf(""));
    audio().sounds()->setGain(std::nanf(""));
    EXPECT_EQ(music().volume(), 0.0f);
    EXPECT_EQ(audio().sounds()->gain(), 0.0f);
}

TEST_F(ApplicationTest, SoundEffectsPlayFromATenthOfFullVolumeUp) {
    const engine::AudioClip click{"sounds/click.wav"};
    for (const auto& [volume, plays] : {std::pair{0.0f, 0}, {0.09f, 0}, {0.1f, 1}, {1.0f, 1}}) {
        PrefsController::Instance().SoundVolume().setValue(volume);
        // Restarts the play count, which is why the last case expects 1 again and not 2.
        game.audio().ClearCalls();
        audio().PlaySound(click);
        EXPECT_EQ(game.audio().PlayCount(click.name), plays) << volume;
    }
}

TEST_F(ApplicationTest, TheMusicDucksUnderTheFanfareAndComesBackSmoothly) {
    const engine::AudioClip won{"sounds/won.wav"};
    const float seconds = GameContent::WonSoundSeconds;
    PrefsController::Instance().MusicVolume().setValue(0.6f);
    ASSERT_TRUE(music().isPlaying());
    engine::AudioDevice::Voice voice = 0;
    game.audio().ClearCalls();
    // Setting the same volume again changes nothing to the ear but makes a device call, and that
    // call reveals the music's voice. A voice still 0 means no call came.
    music().setVolume(0.6f);
    for (const auto& call : game.audio().calls()) {
        voice = call.voice;
    }
    ASSERT_NE(voice, 0u);
    // From here on the record also serves the later check that the music was never stopped, only
    // turned down.
    game.audio().ClearCalls();

    audio().PlayOverMusic(won, seconds);
    EXPECT_EQ(game.audio().PlayCount(won.name), 1);
    // What the music's voice is heard at, frame by frame, for a second past the fanfare.
    std::vector<std::pair<double, float>> heard;
    const double start = game.world().time().time();
    while (game.world().time().time() - start < seconds + 1.0) {
        game.Step();
        heard.emplace_back(game.world().time().time() - start, game.audio().volume(voice));
    }
    float largestRiseStep = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const auto [at, volume] = heard[i];
        // Between the end of the fall, with 0.02 s to spare, and the earliest start of the rise,
        // the voice must hold the ducked level. Frames within either ramp are not held to a value.
        if (at >= AudioController::DuckFall + 0.02 && at < seconds - AudioController::DuckRise) {
            EXPECT_NEAR(volume, 0.6f * AudioController::DuckGain, 1e-4) << at << " s";
        }
        // Only rises are measured, so the fall may be steeper. A jump straight back would show as
        // one step of 0.6 * (1 - DuckGain).
        if (i > 0 && volume > heard[i - 1].second) {
            largestRiseStep = std::max(largestRiseStep, volume - heard[i - 1].second);
        }
    }
    // The swell back takes most of a second, in steps no ear hears as a jump.
    EXPECT_LT(largestRiseStep, 0.02f);
    EXPECT_FLOAT_EQ(heard.back().second, 0.6f);
    // The ducking shows in the device voice alone; the source keeps the volume the player set.
    EXPECT_FLOAT_EQ(music().volume(), 0.6f) << "the player's volume never moves";
    EXPECT_EQ(Count(game.audio(), Action::STOP), 0);

    // Sound effects turned off: the fanfare is not heard, and nothing ducks for it.
    PrefsController::Instance().SoundVolume().setValue(0.0f);
    game.audio().ClearCalls();
    audio().PlayOverMusic(won, seconds);
    // Gives a duck time to show in the voice's volume, had one begun.
    game.Steps(30);
    EXPECT_EQ(game.audio().PlayCount(won.name), 0);
    EXPECT_FLOAT_EQ(game.audio().volume(voice), 0.6f);
}

TEST_F(ApplicationTest, TheAudioChangesBeforeTheStoreTakesTheNewVolume) {
    // No volume is negative, so a handler that was never called fails the checks below.
    float storedDuringChange = -1;
    float heardDuringChange = -1;
    auto& volume = PrefsController::Instance().SoundVolume();
    const auto id = volume.onChange().Subscribe([&](float, float) {
        storedDuringChange = volume.value();
        heardDuringChange = audio().sounds()->volume();
    });
    volume.setValue(0.4f);
    // The handler refers to locals of this test, so it must be gone before they are.
    volume.onChange().Unsubscribe(id);

    EXPECT_FLOAT_EQ(storedDuringChange, 1.0f);
    EXPECT_FLOAT_EQ(heardDuringChange, 0.4f);  // the application subscribed first
}

TEST_F(ApplicationTest, ASecondRootLogsOnceAndTakesOver) {
    test::LogCapture log;
    engine::SceneObject& other = game.world().CreateObject("Second Application");
    // While the object is inactive, the second Application can be given its AudioController before
    // it comes to life.
    other.SetActive(false);
    auto& second = other.AddComponent<Application>();
    auto& secondAudio = other.AddComponent<AudioController>();
    second.setAudioController(secondAudio);
    other.SetActive(true);

    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"error: Second Application Instance"}));
    EXPECT_EQ(Application::AudioController(), &secondAudio);
}

TEST(RatingControllerTest, TheDeviceVariantDoesNothingAndTheDevelopmentOneOnlyLogs) {
    test::LogCapture log;
    Rating::RatingANDROID device;
    device.OpenStore();
    device.RateUs();
    // Checked before the editor variant logs, so that the list below holds its two warnings alone.
    EXPECT_TRUE(log.lines.empty());

    Rating::RatingEDITOR editor;
    editor.OpenStore();
    editor.RateUs();
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"warning: Opening in Store",
                                        "warning: Show rate us dialog or open store"}));
}

// Uses no fixture, since that would start a game before the stored volumes are written.
TEST(StartUpVolumesTest, AGameMutedInTheLastRunStartsSilentAndOneTurnedDownStartsQuiet) {
    // A damaged file's volume beyond either end starts as that end.
    struct Case {
        float stored, volume;
        bool playing;
    };
    for (const auto& [musicVolume, heard, playing] :
         {Case{0.0f, 0.0f, false}, {0.5f, 0.5f, true}, {-2.0f, 0.0f, false}, {7.0f, 1.0f, true}}) {
        test::TempDir data;
        {
            // The store lives in a scope of its own, so it is flushed and closed before the game
            // opens the same folder.
            engine::KeyValueStore store(data.path());
            store.SetFloat("music_volume", musicVolume);
            store.SetFloat("sounds_volume", 0.0f);
            ASSERT_TRUE(store.Flush());
        }
        test::HeadlessGame game(data.path(), test::ShippedContent());
        game.StartMainScene();
        AudioController& audio = *Application::AudioController();

        EXPECT_EQ(audio.background()->isPlaying(), playing) << musicVolume;
        // A muted start must not play the music at all, not even to stop it at once.
        EXPECT_EQ(game.audio().PlayCount("sounds/music.wav"), playing ? 1 : 0) << musicVolume;
        EXPECT_FLOAT_EQ(audio.background()->volume(), heard) << musicVolume;
        EXPECT_FLOAT_EQ(audio.sounds()->volume(), 0.0f);
    }
}

}  // namespace
