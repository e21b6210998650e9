#include "game/GameController.h"

#include "app/SceneController.h"

void GameController::OnReturnClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->GoToMenu();
    }
}
