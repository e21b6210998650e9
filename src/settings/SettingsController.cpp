#include "settings/SettingsController.h"

#include "app/SceneController.h"

void SettingsController::OnCloseClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->HideSettings();
    }
}
