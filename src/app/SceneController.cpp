/*
 * Moves the game between the map, the level boards and the overlays by activating and deactivating
 * their objects. On creation it sets up the saved progress from the boards' names, and on its
 * first frame it hands itself to each screen as navigator. After that m_currentLevel drives the
 * navigation: it is the 0-based index of the level in play, or -1 on the map. Finishing a level
 * saves the progress, and "back" is passed to the screen drawn on top.
 */
#include "app/SceneController.h"

#include <string>

#include "collection/CollectionController.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/GameController.h"
#include "game/GameFinishController.h"
#include "menu/MainMenu.h"
#include "persistence/PrefsController.h"
#include "settings/SettingsController.h"

namespace {

// Screens are optional: a null one is skipped, so the navigation below need not check.
void SetActive(engine::Component* screen, bool active) {
    if (screen != nullptr) {
        screen->object().SetActive(active);
    }
}

// Whether `a` is drawn after `b`: later in hierarchy order.
bool DrawnAbove(const engine::SceneObject& a, const engine::SceneObject& b) {
    // Each path lists sibling indexes from the root down, and the greater path is drawn later.
    // With a at {0, 2} and b at {0, 1, 5}, a is above. A parent's path is a prefix of its child's
    // and so compares smaller, which puts the child above its parent.
    std::vector<int> pathA;
    std::vector<int> pathB;
    for (const engine::SceneObject* o = &a; o != nullptr; o = o->parent()) {
        pathA.insert(pathA.begin(), o->siblingIndex());
    }
    for (const engine::SceneObject* o = &b; o != nullptr; o = o->parent()) {
        pathB.insert(pathB.begin(), o->siblingIndex());
    }
    return pathB < pathA;
}

}  // namespace

PrefsController& SceneController::prefsController() {
    return PrefsController::Instance();
}

bool SceneController::OpensThroughMap(int level) {
    // Indexes start at 0, so these are the fifth, ninth, thirteenth and seventeenth levels.
    return level == 4 || level == 8 || level == 12 || level == 16;
}

GameController* SceneController::level(int index) const {
    // An index out of range, -1 included, gives null, which SetActive ignores.
    return index >= 0 && index < levelCount() ? m_levels[index].get() : nullptr;
}

MainMenu* SceneController::mainMenu() const {
    return m_mainMenu.get();
}
GameFinishController* SceneController::finishMenu() const {
    return m_finishMenu.get();
}
SettingsController* SceneController::settingMenu() const {
    return m_settingMenu.get();
}
CollectionController* SceneController::collection() const {
    return m_collection.get();
}

void SceneController::setMainMenu(MainMenu& menu) {
    m_mainMenu = menu;
}
void SceneController::setFinishMenu(GameFinishController& overlay) {
    m_finishMenu = overlay;
}
void SceneController::setSettingMenu(SettingsController& overlay) {
    m_settingMenu = overlay;
}
void SceneController::setCollection(CollectionController& collection) {
    m_collection = collection;
}

void SceneController::setLevels(const std::vector<GameController*>& levels) {
    m_levels.assign(levels.begin(), levels.end());
}

// ---- Scene start ----------------------------------------------------------------------------

void SceneController::OnCreate() {
    std::vector<std::string> names;
    names.reserve(m_levels.size());
    for (const auto& board : m_levels) {
        // A missing board still adds an empty name, so that the position of a name stays the index
        // of its level.
        names.push_back(board ? board->object().name() : std::string());
    }
    prefsController().InitLevels(names);
}

void SceneController::OnEnable() {
    m_backSubscription =
        engine::Engine::Current().onBack().Subscribe([self = engine::Ref<SceneController>(*this)] {
            if (self) {
                self->Back();
            }
        });
}

void SceneController::OnDisable() {
    engine::Engine::Current().onBack().Unsubscribe(m_backSubscription);
    m_backSubscription = 0;
}

void SceneController::OnFirstFrame() {
    if (auto* overlay = m_finishMenu.get()) {
        overlay->Init(*this);
    }
    if (auto* menu = m_mainMenu.get()) {
        menu->Init(*this);
    }
    if (auto* settings = m_settingMenu.get()) {
        settings->Init(*this);
    }
    if (auto* collection = m_collection.get()) {
        collection->Init(*this);
    }
    for (const auto& board : m_levels) {
        if (board) {
            board->Init(*this);
        }
    }
    // Set last, once every screen present has been given its navigator.
    m_ready = true;
}

void SceneController::OpenLevel(int level) {
    if (level < 0 || level >= levelCount()) {
        return;
    }
    MainMenu* menu = m_mainMenu.get();
    // White stands in for the level's colour when there is no map to ask.
    GoToLevel(level, menu != nullptr ? menu->ReplacePoint(level) : engine::Color{1, 1, 1, 1});
}

bool SceneController::Back() {
    // The screens share one canvas, so the last shown one in hierarchy order is drawn on top.
    std::vector<Scene*> screens = {m_mainMenu.get(), m_finishMenu.get(), m_settingMenu.get(),
                                   m_collection.get()};
    for (const auto& board : m_levels) {
        screens.push_back(board.get());
    }
    Scene* topmost = nullptr;
    for (Scene* screen : screens) {
        // Hidden and missing screens drop out here; of the rest, a later one replaces the
        // candidate only when it is drawn above it.
        if (screen != nullptr && screen->isActiveAndEnabled() &&
            (topmost == nullptr || DrawnAbove(screen->object(), topmost->object()))) {
            topmost = screen;
        }
    }
    // Only the topmost screen is asked. If it ignores "back", the screens beneath it do not get
    // it.
    return topmost != nullptr && topmost->OnBack();
}

// ---- Navigation -----------------------------------------------------------------------------

void SceneController::SetCameraColor(engine::Color color) {
    if (auto* camera = m_camera.get()) {
        camera->setBackgroundColor(color);
    }
}

void SceneController::HideFinishMenu() {
    if (auto* overlay = m_finishMenu.get()) {
        // Hide runs while the overlay is still active, the mirror of ShowFinishMenu, which
        // activates it before calling Show.
        overlay->Hide();
        overlay->object().SetActive(false);
    }
}

void SceneController::GoToLevel(int level, engine::Color color) {
    m_currentLevel = level;
    SetCameraColor(color);
    SetActive(this->level(level), true);
    SetActive(m_mainMenu.get(), false);
    HideFinishMenu();
}

void SceneController::GoToMenu() {
    // Already on the map, so there is no board to close.
    if (m_currentLevel == -1) {
        return;
    }
    HideFinishMenu();
    SetActive(m_mainMenu.get(), true);
    SetActive(level(m_currentLevel), false);
    m_currentLevel = -1;
}

void SceneController::RestartLevel() {
    HideFinishMenu();
    if (m_currentLevel != -1) {
        // Switching the board off and on again is the whole restart: the board sees itself hidden
        // and then shown.
        SetActive(level(m_currentLevel), false);
        SetActive(level(m_currentLevel), true);
    }
}

void SceneController::GoToNextLevel() {
    HideFinishMenu();
    if (m_currentLevel == -1) {
        return;
    }
    SetActive(level(m_currentLevel), false);
    // After index 3 this is 4, which opens through the map: the map is shown and asked to play
    // level 4 after its animation, and the board is not activated here. After index 4 it is 5,
    // whose board is shown at once in its own colour. Past the last level the map is shown and the
    // index goes back to -1.
    ++m_currentLevel;
    if (m_currentLevel < levelCount()) {
        if (OpensThroughMap(m_currentLevel)) {
            SetActive(m_mainMenu.get(), true);
            if (auto* menu = m_mainMenu.get()) {
                menu->PlayLevelAfterAnim(m_currentLevel);
            }
        } else {
            if (auto* menu = m_mainMenu.get()) {
                SetCameraColor(menu->ReplacePoint(m_currentLevel));
            }
            SetActive(level(m_currentLevel), true);
        }
    } else {
        SetActive(m_mainMenu.get(), true);
        m_currentLevel = -1;
    }
}

void SceneController::CurrentLevelCompleted() {
    auto& levels = prefsController().levels();
    // The index is checked against the saved list, which is the one written to below.
    if (m_currentLevel < 0 || m_currentLevel >= static_cast<int>(levels.size())) {
        return;
    }
    levels[m_currentLevel].setValue(LevelCompletion::COMPLETED);
    levels[m_currentLevel].Save();
    const int next = m_currentLevel + 1;
    // Only a CLOSED level is opened, so replaying an earlier level never turns a COMPLETED
    // successor back into CURRENT. After the last level there is nothing to open.
    if (next < levelCount() && next < static_cast<int>(levels.size()) &&
        levels[next].value() == LevelCompletion::CLOSED) {
        levels[next].setValue(LevelCompletion::CURRENT);
        levels[next].Save();
    }
    // The entries are saved one by one above; this call then saves the progress as a whole.
    prefsController().Save();
}

void SceneController::ShowFinishMenu() {
    if (auto* overlay = m_finishMenu.get()) {
        overlay->object().SetActive(true);
        overlay->Show();
    }
}

void SceneController::ShowSettings() {
    // The screen beneath stays active and m_currentLevel is untouched, so hiding the overlay is
    // enough to return to it.
    SetActive(m_settingMenu.get(), true);
}
void SceneController::HideSettings() {
    SetActive(m_settingMenu.get(), false);
}
void SceneController::ShowCollection() {
    SetActive(m_collection.get(), true);
}
void SceneController::HideCollection() {
    SetActive(m_collection.get(), false);
}
