// Playing with the keyboard alone, headless through the input queue on the phone screen: the
// focus goes from the map's level buttons to the board's pictures, silhouettes and return
// button, to the overlay's buttons and to the map's bar, the settings' controls and the
// collection's close button; Enter lifts a picture and places it on the focused
// silhouette exactly as taps do, and the silhouette that would take it glows under the focus.
#include <gtest/gtest.h>

#include <string>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "collection/CollectionController.h"
#include "game/GameFinishController.h"
#include "menu/MainMenu.h"
#include "persistence/PrefsController.h"
#include "play/OpenBoard.h"
#include "settings/SettingsController.h"
#include "support/ScriptedKeyboard.h"

namespace {

using Key = engine::KeyInput::Key;

constexpr const char* AcceptSound = "sounds/accept.wav";
constexpr const char* WrongSound = "sounds/wrong.wav";

class KeyPlayTest : public ::testing::Test {
protected:
    KeyPlayTest() {
        game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        game.StartMainScene();
    }

    // Tabs to the object, as a child would look for it; fails the test when the focus never
    // gets there.
    void TabTo(const engine::SceneObject& target) {
        const auto there = [&] { return keys.ringVisible() && keys.focused() == &target; };
        for (int i = 0; i < 40 && !there(); ++i) {
            keys.Press(Key::TAB);
        }
        ASSERT_TRUE(there()) << "the keys never reach " << target.name();
    }
    void TabTo(const std::string& path) {
        const engine::SceneObject* target = game.world().Find(path);
        ASSERT_NE(target, nullptr) << path;
        TabTo(*target);
    }
    int Sounds(const char* clip) { return game.audio().PlayCount(clip); }

    test::HeadlessGame game;
    test::OpenBoard board{game};
    test::ScriptedKeyboard keys{game.game().engine(), [this](float dt) { game.Step(dt); }};
};

TEST_F(KeyPlayTest, TheMapALevelAndBackWithKeysOnly) {
    // The first key shows the ring on the level to play next.
    keys.Press(Key::TAB);
    EXPECT_TRUE(keys.ringVisible());
    EXPECT_EQ(keys.focused(), game.world().Find(test::HeadlessGame::MapButton(0)));
    keys.Press(Key::ENTER);
    game.Run(1.5f);
    ASSERT_EQ(game.navigator().currentLevel(), 0);

    // The map is gone: the focus starts on the first picture, not on the way out.
    EXPECT_EQ(keys.focused(), &board.Picture("cow")->object());
    EXPECT_TRUE(keys.ringVisible());
    TabTo("Canvas/level-01/Return");
    keys.Press(Key::SPACE);
    EXPECT_EQ(game.navigator().currentLevel(), -1);
    EXPECT_TRUE(game.Get<MainMenu>().object().activeSelf());
    game.Run(1.5f);
    EXPECT_EQ(keys.focused(), game.world().Find(test::HeadlessGame::MapButton(0)))
        << "back on the map, the ring is on the level to play";
    EXPECT_TRUE(keys.ringVisible());
    // And in again, by keys.
    keys.Press(Key::ENTER);
    game.Run(1.5f);
    EXPECT_EQ(game.navigator().currentLevel(), 0);
}

TEST_F(KeyPlayTest, AWholeLevelPlayedWithKeysOnlyEndsOnTheOverlaysButtons) {
    TabTo(test::HeadlessGame::MapButton(0));
    keys.Press(Key::ENTER);
    game.Run(1.5f);
    ASSERT_EQ(game.navigator().currentLevel(), 0);

    for (const char* name : {"cow", "pig", "rooster"}) {
        GameImage& picture = *board.Picture(name);
        TabTo(picture.object());
        keys.Press(Key::ENTER);
        EXPECT_TRUE(picture.isLifted()) << name;
        EXPECT_EQ(board.controller().LiftedBy(engine::PointerInput::KeyboardId), &picture);

        // On the wrong silhouette nothing glows; on its own, the glow says "here".
        for (const char* other : {"cow", "pig", "rooster"}) {
            if (other != std::string(name) && !board.Silhouette(other).completed()) {
                TabTo(board.Silhouette(other).object());
                game.Step();
                EXPECT_FALSE(board.Silhouette(other).glowing()) << name << " over " << other;
                EXPECT_FALSE(board.Silhouette(name).glowing()) << name << " over " << other;
                break;
            }
        }
        TabTo(board.Silhouette(name).object());
        game.Step();
        EXPECT_TRUE(board.Silhouette(name).glowing()) << name;
        keys.Press(Key::ENTER);
        game.Run(0.6f);
        EXPECT_EQ(PrefsController::Instance().Collection().at(name).value(),
                  CollectionItemState::OPENED)
            << name;
    }
    EXPECT_EQ(Sounds(AcceptSound), 3);
    EXPECT_EQ(Sounds(WrongSound), 0);
    GameFinishController& overlay = game.Get<GameFinishController>();
    ASSERT_TRUE(overlay.object().activeSelf());
    game.Run(4);
    ASSERT_TRUE(overlay.menuNode()->activeSelf());
    // The board under the dim layer is out of reach: the focus went onto the way on.
    EXPECT_EQ(keys.focused(), game.world().Find("Canvas/LevelFinished/Menu/Next"));
    keys.Press(Key::ENTER);
    EXPECT_EQ(game.navigator().currentLevel(), 1);
    EXPECT_EQ(PrefsController::Instance().levels()[0].value(), LevelCompletion::COMPLETED);
}

TEST_F(KeyPlayTest, EnterOnAWrongSilhouetteSendsThePictureBackAndEnterOnItAgainPutsItDown) {
    TabTo(test::HeadlessGame::MapButton(0));
    keys.Press(Key::ENTER);
    game.Run(1.5f);
    GameImage& cow = *board.Picture("cow");
    TabTo(cow.object());
    keys.Press(Key::ENTER);
    TabTo(board.Silhouette("pig").object());
    keys.Press(Key::ENTER);
    game.Run(1);
    EXPECT_EQ(Sounds(WrongSound), 1);
    EXPECT_EQ(PrefsController::Instance().Collection().at("cow").value(),
              CollectionItemState::CLOSED);
    EXPECT_TRUE(cow.interactable());

    TabTo(cow.object());
    keys.Press(Key::ENTER);
    ASSERT_TRUE(cow.isLifted());
    keys.Press(Key::ENTER);
    EXPECT_FALSE(cow.isLifted()) << "Enter on the lifted picture puts it down";
    game.Run(1);
    EXPECT_EQ(Sounds(WrongSound) + Sounds(AcceptSound), 1);
}

TEST_F(KeyPlayTest, TheSettingsAndTheCollectionOpenChangeAndCloseWithKeysOnly) {
    SettingsController& settings = game.Get<SettingsController>();
    const auto musicVolume = [] { return PrefsController::Instance().MusicVolume().value(); };
    TabTo("Canvas/MainMenu/SafeArea/MenuButtons/Settings");
    keys.Press(Key::ENTER);
    game.Run(0.5f);
    ASSERT_TRUE(settings.isActiveAndEnabled());
    // The map under the settings is out of reach: the focus is on the settings now.
    ASSERT_NE(keys.focused(), nullptr);
    EXPECT_EQ(keys.focused()->GetComponentInParent<SettingsController>(), &settings);

    // Enter on the music's toggle mutes it; Space plays it again, at full volume.
    engine::SceneObject& row = settings.musicSlider()->object();
    engine::Toggle& mute = *row.Find("Mute")->GetComponent<engine::Toggle>();
    TabTo(mute.object());
    keys.Press(Key::ENTER);
    EXPECT_TRUE(mute.isOn());
    EXPECT_EQ(musicVolume(), 0.0f);
    keys.Press(Key::SPACE);
    EXPECT_FALSE(mute.isOn());
    EXPECT_EQ(musicVolume(), 1.0f);

    // Left and right on the focused slider change the volume a tenth at a time.
    engine::SceneObject& slider = *row.Find("Slider");
    TabTo(slider);
    keys.Press(Key::LEFT);
    keys.Press(Key::LEFT);
    EXPECT_NEAR(musicVolume(), 0.8f, 1e-4f);
    EXPECT_EQ(keys.focused(), &slider) << "the slider keeps left and right";
    keys.Press(Key::RIGHT);
    EXPECT_NEAR(musicVolume(), 0.9f, 1e-4f);

    TabTo(*settings.object().Find("Area/Panel/Close"));
    keys.Press(Key::ENTER);
    EXPECT_FALSE(settings.isActiveAndEnabled());
    EXPECT_NEAR(test::SavedPrefs(game)["float"].value("music_volume", -1.0f), 0.9f, 1e-4f)
        << "closing the settings saves the volume set with the keys";

    CollectionController& collection = game.Get<CollectionController>();
    TabTo("Canvas/MainMenu/SafeArea/MenuButtons/Collection");
    keys.Press(Key::ENTER);
    game.Run(0.5f);
    ASSERT_TRUE(collection.isActiveAndEnabled());
    TabTo(*collection.object().Find("Area/Close"));
    keys.Press(Key::ENTER);
    EXPECT_FALSE(collection.isActiveAndEnabled());
    EXPECT_TRUE(game.Get<MainMenu>().isActiveAndEnabled());
}

}  // namespace
