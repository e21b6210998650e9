#include "menu/MainMenu.h"

#include "app/SceneController.h"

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
