// Base of every screen of the game: the map menu, the level boards, the level-finished overlay,
// the settings overlay and the collection screen. A screen is shown by activating its object
// and hidden by deactivating it; it never shows or hides another screen itself, but asks the
// navigator it was given in Init (on the navigator's first frame).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SceneController;

class Scene : public engine::Component {
public:
    virtual void Init(SceneController& sceneController);

protected:
    SceneController* sceneController() const;

    engine::Ref<SceneController> m_sceneController;
};
