#include "menu/MainMenu.h"

#include "app/SceneController.h"
#include "engine/core/SceneObject.h"
#include "persistence/PrefsController.h"

void MainMenu::OnEnable() {
    const auto& levels = PrefsController::Instance().levels();
    for (std::size_t i = 0; i < m_levelButtons.size(); ++i) {
        const LevelCompletion state =
            i < levels.size() ? levels[i].value() : LevelCompletion::CLOSED;
        const LevelButton& entry = m_levelButtons[i];
        if (engine::Button* button = entry.button.get()) {
            button->setInteractable(state != LevelCompletion::CLOSED);
        }
        if (engine::SceneObject* picture = entry.picture.get()) {
            picture->SetActive(state != LevelCompletion::CLOSED);
        }
        if (engine::SceneObject* locked = entry.locked.get()) {
            locked->SetActive(state == LevelCompletion::CLOSED);
        }
        if (engine::SceneObject* completed = entry.completed.get()) {
            completed->SetActive(state == LevelCompletion::COMPLETED);
        }
    }
}

void MainMenu::OnLevelClick(int level) {
    if (SceneController* navigator = sceneController()) {
        navigator->GoToLevel(level, ReplacePoint(level));
    }
}

engine::Color MainMenu::ReplacePoint(int level) {
    m_markerLevel = level;
    if (level >= 0 && level < static_cast<int>(m_levelColors.size())) {
        m_markerColor = m_levelColors[level];
    }
    return m_markerColor;
}

void MainMenu::PlayLevelAfterAnim(int level) {
    StartRoutine(WalkToLevel(*this, level));
}

engine::Routine MainMenu::WalkToLevel(engine::Ref<MainMenu> menu, int level) {
    co_await engine::WaitSeconds{WalkDuration};
    if (MainMenu* self = menu.get()) {
        const engine::Color color = self->ReplacePoint(level);
        if (SceneController* navigator = self->sceneController()) {
            navigator->GoToLevel(level, color);
        }
    }
}
