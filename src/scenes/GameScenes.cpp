/*
 * Registers the boot and main scenes and builds their objects in code. The boot scene is one
 * object with the loader; the main scene puts the map, a board for each level, the finish overlay,
 * the settings and the collection on one canvas. The application comes first, because the settings
 * screen is given its rating controller. The scene controller comes last, because it is handed the
 * screens, the boards and the camera made before it.
 */
#include "scenes/GameScenes.h"

#include "app/Application.h"
#include "app/AudioController.h"
#include "app/GameLoader.h"
#include "app/SceneController.h"
#include "collection/CollectionController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusRing.h"
#include "game/GameController.h"
#include "game/GameControllerSettings.h"
#include "game/GameFinishController.h"
#include "menu/MainMenu.h"
#include "scenes/Assembly.h"
#include "settings/SettingsController.h"
#include "ui/CanvasSafeAreaExtender.h"

namespace GameScenes {

namespace {
// The canvas size that the safe area's height is fitted to, for the screens and the focus ring.
constexpr engine::Vec2 ReferenceResolution{1138, 640};
}  // namespace

void Register(engine::SceneManager& scenes, const GameContent& content) {
    scenes.Register(BootScene, "Boot", &BuildBootScene);
    // The lambda holds its own copy of the content, so the main scene can still be built after the
    // caller's object is gone.
    scenes.Register(MainScene, "Main",
                    [content](engine::World& world) { BuildMainScene(world, content); });
}

void BuildBootScene(engine::World& world) {
    world.CreateObject("Loader").AddComponent<GameLoader>();
}

void BuildMainScene(engine::World& world, const GameContent& content) {
    engine::SceneObject& root = world.CreateObject("Application");
    auto& application = root.AddComponent<Application>(content.projectPage);
    auto& audio = root.AddComponent<AudioController>();
    auto& music = world.CreateObject("Music", &root).AddComponent<engine::AudioSource>();
    music.setClip(content.music);
    music.setLoop(true);
    // Unlike the music source, this one gets neither a clip nor a loop here.
    auto& sounds = world.CreateObject("Sounds", &root).AddComponent<engine::AudioSource>();
    audio.setBackground(music);
    audio.setSounds(sounds);
    application.setAudioController(audio);

    auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.setBackgroundColor(GameContent::MapPaper);

    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<UI::CanvasSafeAreaExtender>().setReferenceResolution(ReferenceResolution);

    MainMenu& menu = Assembly::Map(canvas, content);
    // Made once from the content and passed to every board, so all levels play by the same
    // settings.
    const auto settings = Assembly::BoardSettings(content);
    std::vector<GameController*> boards;
    for (const LevelData& level : content.levels) {
        // The boards keep the order of content.levels, so boards[2] is the third level.
        boards.push_back(&Assembly::Board(canvas, level, settings, content));
    }
    GameFinishController& finish = Assembly::FinishOverlay(canvas, content);
    finish.setCamera(camera);

    SettingsController& settingsScreen =
        Assembly::Settings(canvas, content, application.ratingController());
    CollectionController& collection = Assembly::Collection(canvas, content);

    // The keyboard's focus ring, over every screen.
    engine::SceneObject& focusCanvas = world.CreateObject("FocusCanvas");
    // The ring has a canvas and sort order of its own, so it does not depend on where a screen
    // stands among the first canvas's children.
    focusCanvas.AddComponent<engine::Canvas>().setSortOrder(1);
    focusCanvas.AddComponent<UI::CanvasSafeAreaExtender>().setReferenceResolution(
        ReferenceResolution);
    Assembly::Element(focusCanvas, "FocusRing", {0, 0}, {0, 0}).AddComponent<engine::FocusRing>();

    auto& navigator = world.CreateObject("SceneController").AddComponent<SceneController>();
    navigator.setMainMenu(menu);
    navigator.setFinishMenu(finish);
    navigator.setSettingMenu(settingsScreen);
    navigator.setCollection(collection);
    navigator.setLevels(boards);
    navigator.setCamera(camera);
}

}  // namespace GameScenes
