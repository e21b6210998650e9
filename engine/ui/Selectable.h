// Base of the widgets a player presses: buttons, toggles and sliders. It holds the interactable
// flag and shows the pressed look while a pointer holds it: the target graphic's object shrinks
// to pressedScale and the target graphic is tinted by pressedTint (its colour multiplied). The
// look is put back at the release, when a drag of a scroll view around it takes the pointer
// over, when it stops being interactable and when it is disabled; a scale or colour that
// someone else changed meanwhile (a tween) is left as they set it. An interactable widget can
// take the keyboard's focus; Enter and Space press it as a tap would.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IFocusable {
public:
    // A widget that is not interactable ignores pointers: no pressed look, no click, no drag.
    bool interactable() const { return m_interactable; }
    void setInteractable(bool value);
    // Interactable and active: what the handlers check before they act.
    bool IsInteractable() const { return m_interactable && isActiveAndEnabled(); }

    // The graphic that shows the pressed look; by default the graphic on the widget's object,
    // looked up on first use.
    Graphic* targetGraphic();
    void setTargetGraphic(Graphic& graphic) { m_targetGraphic = graphic; }
    float pressedScale() const { return m_pressedScale; }
    void setPressedScale(float scale) { m_pressedScale = scale; }
    Color pressedTint() const { return m_pressedTint; }
    void setPressedTint(Color tint) { m_pressedTint = tint; }
    // A pointer holds the widget (and it shows the pressed look).
    bool isPressed() const { return !m_pressingPointers.empty(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    bool IsFocusable() const override { return IsInteractable(); }
    void OnSubmit() override {}

protected:
    void OnDisable() override;

private:
    void ApplyPressedLook();
    void RestoreLook();

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    float m_pressedScale = 0.95f;
    Color m_pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    std::vector<int> m_pressingPointers;
    // What the look changed, to put back only what nobody else has changed since.
    bool m_lookApplied = false;
    Ref<SceneObject> m_scaledObject;
    Vec3 m_restScale{1, 1, 1};
    Vec3 m_appliedScale{1, 1, 1};
    Ref<Graphic> m_tintedGraphic;
    Color m_restColor{1, 1, 1, 1};
    Color m_appliedColor{1, 1, 1, 1};
};

}  // namespace engine
