// The settings overlay over the map, headless on the phone screen: the volume controls' rules
// as one table (snapping to silence below 0.1, muting and unmuting, stored volumes shown as they
// are), what reaches the store and the audio, the slider and the toggle driven with a scripted
// mouse, and the parental gate in front of the mail and rate links.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "app/Application.h"
#include "app/LaunchOptions.h"
#include "app/ScreenGeometry.h"
#include "app/UiDump.h"
#include "engine/store/KeyValueStore.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"
#include "settings/ParentalGate.h"
#include "settings/SettingsController.h"
#include "support/TempDir.h"

namespace {

// Runs the settings panel inside a complete headless game whose preferences live in a temporary
// folder. A test calls Start or Restart first, since the game does not exist before that, then
// opens the settings through the navigator and works the controls either directly or by clicking
// scene paths. Results are read back from the controls, the audio, the list of opened links and
// the saved preferences file. That file is read after the settings are closed, because closing is
// what flushes the store.
constexpr const char* PanelPath = "Canvas/Settings/Area/Panel";
constexpr const char* GatePath = "Canvas/Settings/Gate";

class SettingsTest : public ::testing::Test {
protected:
    // An empty storedMusic leaves the key out of the file, while 0.0f is written like any other
    // volume, because the if tests for presence and not for the value.
    void Start(std::optional<float> storedMusic = std::nullopt,
               GameContent content = test::ShippedContent()) {
        if (storedMusic) {
            // The volume is written and flushed before the game is built, so the game meets it as
            // a setting left by an earlier run. The store goes out of scope before the game starts
            // on the same path.
            engine::KeyValueStore store(data->path());
            store.SetFloat("music_volume", *storedMusic);
            ASSERT_TRUE(store.Flush());
        }
        game = std::make_unique<test::HeadlessGame>(data->path(), std::move(content));
        game->game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game->StartMainScene();
    }
    // A new game over a new data folder.
    void Restart(std::optional<float> storedMusic) {
        // The old game goes first, because it was started on the folder that the next line
        // replaces.
        game.reset();
        data = std::make_unique<test::TempDir>();
        Start(storedMusic);
    }
    SettingsController& settings() { return game->Get<SettingsController>(); }
    SliderWithToggle& music() { return *settings().musicSlider(); }
    ParentalGate& gate() { return game->Get<ParentalGate>(); }
    test::ScriptedPointer Mouse() {
        // The step callback refers to the game object itself, so a pointer made here must not be
        // used after Restart has replaced that game.
        test::HeadlessGame& running = *game;
        return test::ScriptedPointer(running.game().engine(),
                                     [&running](float dt) { running.Step(dt); });
    }
    void Tap(const std::string& path) { Mouse().Click(std::string_view(path)); }
    std::string Path(const std::string& below) { return std::string(PanelPath) + "/" + below; }
    nlohmann::json Saved() { return test::SavedPrefs(*game); }
    bool MusicPlaying() { return Application::AudioController()->background()->isPlaying(); }
    const std::vector<std::string>& Opened() { return game->platform().openedUrls(); }

    // Declared before game so that it is destroyed after it: the folder outlives the game that was
    // given its path.
    std::unique_ptr<test::TempDir> data = std::make_unique<test::TempDir>();
    std::unique_ptr<test::HeadlessGame> game;
};

TEST_F(SettingsTest, TheVolumeControlsSnapToSilenceMuteAndUnmuteAsAChildWouldExpect) {
    struct Case {
        const char* what;
        // Empty means that no volume was ever saved, which differs from a saved 0.
        std::optional<float> stored;
        std::function<void(SliderWithToggle&)> act;
        float slider;
        bool muted;
        // Expected in the preferences in memory and, once the settings are closed, in the saved
        // file as well.
        float volume;
        bool playing;
    };
    const Case cases[] = {
        {"dragged to 0.05 jumps to 0 and mutes",
         {},
         [](auto& c) { c.setSliderValue(0.05f); },
         0.0f,
         true,
         0.0f,
         false},
        {"exactly 0.1 stays audible",
         {},
         [](auto& c) { c.setSliderValue(0.1f); },
         0.1f,
         false,
         0.1f,
         true},
        {"the toggle turned on sets 0",
         {},
         [](auto& c) { c.setIsOff(true); },
         0.0f,
         true,
         0.0f,
         false},
        {"the toggle turned off again sets 1", 0.3f,
         [](auto& c) {
             // Muting forgets the earlier volume: from a stored 0.3 the slider goes to 0, and
             // unmuting brings it to 1, not back to 0.3.
             c.setIsOff(true);
             c.setIsOff(false);
         },
         1.0f, false, 1.0f, true},
        {"a stored 0 shows muted", 0.0f, [](auto&) {}, 0.0f, true, 0.0f, false},
        {"a stored 0.05 shows muted at 0", 0.05f, [](auto&) {}, 0.0f, true, 0.0f, false},
        // Damaged settings files: the volume comes back into the slider's range.
        {"a stored 7.5 shows full", 7.5f, [](auto&) {}, 1.0f, false, 1.0f, true},
        {"a stored -3 shows muted", -3.0f, [](auto&) {}, 0.0f, true, 0.0f, false},
        {"a stored NaN shows muted", std::numeric_limits<float>::quiet_NaN(), [](auto&) {}, 0.0f,
         true, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder and game, so no volume carries over from the case before.
        Restart(c.stored);
        game->navigator().ShowSettings();
        c.act(music());
        game->Step();
        EXPECT_FLOAT_EQ(music().sliderValue(), c.slider);
        EXPECT_EQ(music().isOff(), c.muted);
        // The toggle shows the mute, not the sound: on means silent.
        EXPECT_EQ(music().toggle()->isOn(), c.muted);
        EXPECT_FLOAT_EQ(PrefsController::Instance().MusicVolume().value(), c.volume);
        EXPECT_EQ(MusicPlaying(), c.playing);
        // Closing comes before reading the file, since the values reach the disk at that point.
        game->navigator().HideSettings();
        const nlohmann::json saved = Saved();
        ASSERT_FALSE(saved.is_null());
        // The fallback of -1 matches no expected volume, so a missing key fails the check.
        // Out-of-range values must be corrected on disk too: a stored 7.5 is saved as 1.
        EXPECT_FLOAT_EQ(saved["float"].value("music_volume", -1.0f), c.volume);
    }
}

TEST_F(SettingsTest, OpeningAndClosingWithoutATouchWritesNoKeyButFlushes) {
    for (const std::optional<float> stored : {std::optional<float>{}, std::optional<float>{0.0f}}) {
        Restart(stored);
        // The probe is set only in the running store, so finding it in the file proves that
        // closing flushed even though no control was touched.
        game->game().store().SetInt("probe", 1);
        game->navigator().ShowSettings();
        game->Run(0.2f);
        game->navigator().HideSettings();
        const nlohmann::json saved = Saved();
        ASSERT_FALSE(saved.is_null());
        EXPECT_EQ(saved["int"].value("probe", -1), 1) << "the store was flushed";
        // The key may be there only if it was there at the start; merely showing the default
        // volume must not save it.
        EXPECT_EQ(saved["float"].contains("music_volume"), stored.has_value());
        EXPECT_FALSE(saved["float"].contains("sounds_volume"));
    }
}

TEST_F(SettingsTest, TheMouseMutesWithTheToggleAndTheSliderSetsTheVolumeWhereItIsPressed) {
    Start();
    auto mouse = Mouse();
    game->navigator().ShowSettings();
    game->Step();
    Tap(Path("Music/Mute"));
    EXPECT_TRUE(music().isOff());
    EXPECT_FALSE(MusicPlaying());
    Tap(Path("Music/Mute"));
    // The second tap unmutes to full volume, whatever was set before the first.
    EXPECT_FLOAT_EQ(music().sliderValue(), 1.0f);
    EXPECT_TRUE(MusicPlaying());

    const int height = game->game().engine().screen().height;
    // The handle's slide area is the stretch that maps to 0 to 1, so a press halfway along its
    // width should read about 0.5.
    const engine::Rect track = ScreenGeometry::WindowRect(
        *game->world().Find(Path("Sounds/Slider/Handle Slide Area")), height);
    const float y = track.y + track.height / 2;
    mouse.Press(track.x + track.width * 0.5f, y);
    EXPECT_NEAR(settings().soundsSlider()->sliderValue(), 0.5f, 0.01f);
    // Dragging to 4% of the track would mean 0.04, which lies below 0.1, so the slider must land
    // on exactly 0 and mute.
    mouse.MoveTo(track.x + track.width * 0.04f, y, 3);
    mouse.Release();
    EXPECT_FLOAT_EQ(settings().soundsSlider()->sliderValue(), 0.0f);
    EXPECT_TRUE(settings().soundsSlider()->isOff());
    EXPECT_FLOAT_EQ(Application::AudioController()->sounds()->volume(), 0.0f);

    Tap(Path("Close"));
    EXPECT_FALSE(settings().isActiveAndEnabled());
    EXPECT_FLOAT_EQ(Saved()["float"].value("sounds_volume", -1.0f), 0.0f);
}

TEST(SettingsMailLinkTest, TheMailLinkIsPercentEncodedWithTheGamesSubject) {
    EXPECT_EQ(SettingsController::MailLink("feedback@tandora-game.org"),
              "mailto:feedback@tandora-game.org?subject=Tandora");
    // The plus and the space are encoded, while the @ between name and host stays as it is.
    EXPECT_EQ(SettingsController::MailLink("help+kids team@example.org"),
              "mailto:help%2Bkids%20team@example.org?subject=Tandora");
    // Left as they are, these characters could end the address or be read as part of the link's
    // query.
    EXPECT_EQ(SettingsController::MailLink("a?b&c=d#e%f@example.org"),
              "mailto:a%3Fb%26c%3Dd%23e%25f@example.org?subject=Tandora");
    // Each é is two bytes in UTF-8, C3 and A9, and each byte is encoded on its own.
    EXPECT_EQ(SettingsController::MailLink("\xC3\xA9t\xC3\xA9@example.org"),
              "mailto:%C3%A9t%C3%A9@example.org?subject=Tandora");
}

TEST_F(SettingsTest, AWrongAnswerNeverOpensTheMailAndARightOneOpensItExactlyOnce) {
    GameContent content = test::ShippedContent();
    // The plus lets the test see that the address is encoded on the way from the button to the
    // opened link.
    content.supportAddress = "help+tandora@example.org";
    Start(std::nullopt, content);
    auto mouse = Mouse();
    game->navigator().ShowSettings();
    game->Step();

    Tap(Path("Mail"));
    ASSERT_TRUE(gate().isOpen());
    // Steps to the next choice and wraps around, so it always differs from the right one. With
    // three choices, a right choice of 2 gives 0.
    const int wrong = (gate().rightChoice() + 1) % ParentalGate::ChoiceCount;
    const std::string firstQuestion = std::to_string(gate().answer());
    // Choices count from 0 but the buttons are named from 1, hence the added one.
    Tap(std::string(GatePath) + "/Area/Panel/Answer" + std::to_string(wrong + 1));
    EXPECT_FALSE(gate().isOpen()) << "a wrong answer closes the gate quietly";
    EXPECT_TRUE(Opened().empty());

    // Closing the gate without an answer must open nothing either.
    Tap(Path("Mail"));
    Tap(std::string(GatePath) + "/Area/Panel/Close");
    EXPECT_FALSE(gate().isOpen());
    EXPECT_TRUE(Opened().empty());

    Tap(Path("Mail"));
    ASSERT_TRUE(gate().isOpen());
    // The smallest sum possible when both terms are at least MinTerm.
    EXPECT_GE(gate().answer(), 2 * ParentalGate::MinTerm);
    Tap(std::string(GatePath) + "/Area/Panel/Answer" + std::to_string(gate().rightChoice() + 1));
    EXPECT_FALSE(gate().isOpen());
    EXPECT_EQ(Opened(),
              (std::vector<std::string>{"mailto:help%2Btandora@example.org?subject=Tandora"}));
    // Further frames must not open the link a second time.
    game->Run(0.5f);
    EXPECT_EQ(Opened().size(), 1u);

    // The rate button asks again and opens the project's page.
    Tap(Path("Rate"));
    Tap(std::string(GatePath) + "/Area/Panel/Answer" + std::to_string(gate().rightChoice() + 1));
    // Stops the test here if the page did not open, so the next line compares the new link and not
    // the earlier mail link.
    ASSERT_EQ(Opened().size(), 2u);
    EXPECT_EQ(Opened().back(), test::ShippedContent().projectPage);
}

TEST_F(SettingsTest, TheGateAsksANewSumEachTimeAndClosesWithTheSettings) {
    Start();
    game->navigator().ShowSettings();
    game->Step();
    std::set<std::string> questions;
    for (int i = 0; i < 8; ++i) {
        // The callback fails the test if it ever runs, as this loop only reads the choices and
        // closes the gate.
        gate().Ask([] { ADD_FAILURE() << "nothing was answered"; });
        std::set<int> choices;
        for (int c = 0; c < ParentalGate::ChoiceCount; ++c) {
            choices.insert(gate().choice(c));
        }
        // A set drops duplicates, so two equal answers would leave fewer than three.
        EXPECT_EQ(choices.size(), 3u) << "three different answers";
        EXPECT_EQ(gate().choice(gate().rightChoice()), gate().answer());
        // The key joins the sum and the place of the right button, so the same sum with its answer
        // elsewhere counts as a new question.
        questions.insert(std::to_string(gate().answer()) + ":" +
                         std::to_string(gate().rightChoice()));
        gate().OnCloseClick();
    }
    // Repeats are allowed: of eight questions, four different ones are enough.
    EXPECT_GT(questions.size(), 3u);
    gate().Ask([] { ADD_FAILURE() << "the settings closed over the gate"; });
    game->navigator().HideSettings();
    game->navigator().ShowSettings();
    game->Step();
    EXPECT_FALSE(gate().isOpen());
    // The right answer, given after the settings closed over the gate, must not run the callback
    // left from before.
    gate().OnAnswerClick(gate().rightChoice());
}

TEST_F(SettingsTest, WithoutAProjectPageTheDesktopHasNoRateButton) {
    GameContent content = test::ShippedContent();
    content.projectPage.clear();
    // The page is cleared before the game starts, so the panel is built without it.
    Start(std::nullopt, content);
    game->navigator().ShowSettings();
    game->Step();
    EXPECT_EQ(game->world().Find(Path("Rate")), nullptr);
    // Finding Mail under the same panel shows that the path is right and only the rate button is
    // absent.
    EXPECT_NE(game->world().Find(Path("Mail")), nullptr);
}

}  // namespace
