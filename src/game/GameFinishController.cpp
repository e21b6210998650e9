#include "game/GameFinishController.h"

#include "app/SceneController.h"
#include "engine/core/World.h"

void GameFinishController::Show() {
    m_showRoutine = StartRoutine(ShowRoutine());
}

void GameFinishController::Hide() {
    StopRoutine(m_showRoutine);
    m_showRoutine = {};
}

bool GameFinishController::showing() const {
    return world().scheduler().IsRunning(m_showRoutine);
}

engine::Routine GameFinishController::ShowRoutine() {
    co_await engine::WaitSeconds{CelebrationDuration};
}

void GameFinishController::OnHomeClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->GoToMenu();
    }
}

void GameFinishController::OnRestartClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->RestartLevel();
    }
}

void GameFinishController::OnNextClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->GoToNextLevel();
    }
}
