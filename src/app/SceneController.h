// The navigator: the one component that shows and hides the screens of the main scene. It knows
// which level is open (-1 when none), hands the level names to the progress store when it is
// created (before any screen is enabled), gives every screen its back-reference on its first
// frame, records a level's completion, colours the camera for the level being opened, and
// decides whether the way to the next level goes straight to its board or through the map.
// Inside each operation the order of activations matters: each one runs the screen's enable or
// disable step at once. While enabled it hands the engine's "back" to the topmost shown screen.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Camera.h"

class MainMenu;
class GameController;
class GameFinishController;
class SettingsController;
class CollectionController;
class PrefsController;

class SceneController : public engine::Component {
public:
    void GoToLevel(int level, engine::Color color);
    void GoToMenu();
    void GoToNextLevel();
    void RestartLevel();
    void CurrentLevelCompleted();
    void ShowFinishMenu();
    void ShowSettings();
    void HideSettings();
    void ShowCollection();
    void HideCollection();

    int currentLevel() const { return m_currentLevel; }
    // Every screen has its back-reference (the navigator's first frame is over).
    bool ready() const { return m_ready; }
    // Opens a level as a tap on its map button would (the command line's --level).
    void OpenLevel(int level);
    // "Back": the topmost shown screen acts on it (Scene::OnBack). Returns whether one did.
    bool Back();
    int levelCount() const { return static_cast<int>(m_levels.size()); }
    GameController* level(int index) const;
    MainMenu* mainMenu() const;
    GameFinishController* finishMenu() const;
    SettingsController* settingMenu() const;
    CollectionController* collection() const;

    // ---- Scene fields
    void setMainMenu(MainMenu& menu);
    void setFinishMenu(GameFinishController& overlay);
    void setSettingMenu(SettingsController& overlay);
    void setCollection(CollectionController& collection);
    void setLevels(const std::vector<GameController*>& levels);
    void setCamera(engine::Camera& camera) { m_camera = camera; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    static PrefsController& prefsController();
    // The level indices whose "next" goes through the map, with its walk along the path.
    static bool OpensThroughMap(int level);
    void HideFinishMenu();
    void SetCameraColor(engine::Color color);

    engine::Ref<MainMenu> m_mainMenu;
    engine::Ref<GameFinishController> m_finishMenu;
    engine::Ref<SettingsController> m_settingMenu;
    engine::Ref<CollectionController> m_collection;
    std::vector<engine::Ref<GameController>> m_levels;
    engine::Ref<engine::Camera> m_camera;
    int m_currentLevel = -1;
    bool m_ready = false;
    engine::SubscriptionId m_backSubscription = 0;
};
