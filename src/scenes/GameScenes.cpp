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
#include "game/GameController.h"
#include "game/GameFinishController.h"
#include "menu/MainMenu.h"
#include "settings/SettingsController.h"

namespace GameScenes {

void Register(engine::SceneManager& scenes, const GameContent& content) {
    scenes.Register(BootScene, "Boot", &BuildBootScene);
    scenes.Register(MainScene, "Main",
                    [content](engine::World& world) { BuildMainScene(world, content); });
}

void BuildBootScene(engine::World& world) {
    world.CreateObject("Loader").AddComponent<GameLoader>();
}

void BuildMainScene(engine::World& world, const GameContent& content) {
    engine::SceneObject& root = world.CreateObject("Application");
    auto& application = root.AddComponent<Application>();
    auto& audio = root.AddComponent<AudioController>();
    auto& music = world.CreateObject("Music", &root).AddComponent<engine::AudioSource>();
    music.setClip(content.music);
    music.setLoop(true);
    auto& sounds = world.CreateObject("Sounds", &root).AddComponent<engine::AudioSource>();
    audio.setBackground(music);
    audio.setSounds(sounds);
    application.setAudioController(audio);

    auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();

    engine::SceneObject& canvas = world.CreateObject("Canvas");
    auto& menu = world.CreateObject("MainMenu", &canvas).AddComponent<MainMenu>();
    std::vector<engine::Color> colors;
    std::vector<GameController*> boards;
    for (const LevelContent& level : content.levels) {
        engine::SceneObject& board = world.CreateObject(level.name, &canvas);
        board.SetActive(false);
        boards.push_back(&board.AddComponent<GameController>());
        colors.push_back(level.color);
    }
    menu.setLevelColors(std::move(colors));

    engine::SceneObject& finishObject = world.CreateObject("LevelFinished", &canvas);
    finishObject.SetActive(false);
    auto& finish = finishObject.AddComponent<GameFinishController>();
    engine::SceneObject& settingsObject = world.CreateObject("Settings", &canvas);
    settingsObject.SetActive(false);
    auto& settings = settingsObject.AddComponent<SettingsController>();
    engine::SceneObject& collectionObject = world.CreateObject("Collection", &canvas);
    collectionObject.SetActive(false);
    auto& collection = collectionObject.AddComponent<CollectionController>();
    std::vector<engine::Sprite> pictures;
    for (const std::string& name : content.pictures) {
        pictures.push_back(engine::Sprite{name});
    }
    collection.setPictures(std::move(pictures));

    auto& navigator = world.CreateObject("SceneController").AddComponent<SceneController>();
    navigator.setMainMenu(menu);
    navigator.setFinishMenu(finish);
    navigator.setSettingMenu(settings);
    navigator.setCollection(collection);
    navigator.setLevels(boards);
    navigator.setCamera(camera);
}

}  // namespace GameScenes
