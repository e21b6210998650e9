/*
 * Keeps a screen's navigator and back button, and turns a "back" into a press of that button.
 */
#include "app/Scene.h"

#include "app/SceneController.h"
#include "engine/ui/Button.h"

void Scene::Init(SceneController& sceneController) {
    m_sceneController = sceneController;
}

SceneController* Scene::sceneController() const {
    return m_sceneController.get();
}

void Scene::setBackButton(engine::Button& button) {
    m_backButton = button;
}

bool Scene::OnBack() {
    engine::Button* button = m_backButton.get();
    // False without a button, so the caller learns nothing happened.
    return button != nullptr && button->Press();
}
