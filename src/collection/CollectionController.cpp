#include "collection/CollectionController.h"

#include "app/SceneController.h"
#include "persistence/PrefsController.h"

void CollectionController::Init(SceneController& sceneController) {
    Scene::Init(sceneController);
    std::vector<std::string> names;
    names.reserve(m_pictures.size());
    for (const engine::Sprite& picture : m_pictures) {
        names.push_back(picture.name);
    }
    PrefsController::Instance().InitCollection(names);
}

void CollectionController::OnCloseClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->HideCollection();
    }
}
