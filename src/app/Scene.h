// Base of every screen of the game: the map menu, the level boards, the level-finished overlay,
// the settings overlay and the collection screen. A screen is shown by activating its object
// and hidden by deactivating it; it never shows or hides another screen itself, but asks the
// navigator it was given in Init (on the navigator's first frame).
// "Back" (Escape, a phone's back button) goes to the topmost shown screen, which presses its
// back button: the one its assembly named (a board's return, an overlay's close); a screen
// without one, like the map, ignores it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SceneController;
namespace engine {
class Button;
}

class Scene : public engine::Component {
public:
    virtual void Init(SceneController& sceneController);
    // "Back" reached this screen; true when it acted on it. Presses the back button, as a tap
    // would (with its sound), when the button is shown and interactable.
    virtual bool OnBack();

    // ---- Scene fields
    void setBackButton(engine::Button& button);

protected:
    SceneController* sceneController() const;

    engine::Ref<SceneController> m_sceneController;
    engine::Ref<engine::Button> m_backButton;
};
