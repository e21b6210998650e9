#include "app/Scene.h"

#include "app/SceneController.h"

void Scene::Init(SceneController& sceneController) {
    m_sceneController = sceneController;
}

SceneController* Scene::sceneController() const {
    return m_sceneController.get();
}
