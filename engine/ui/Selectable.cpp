/*
 * Tracks which pointers hold the widget and changes its scale and colour while at least one does.
 * The first press saves the resting look and applies the pressed one; the last release, a disable
 * or the loss of interactability goes through RestoreLook, which does nothing unless a look is
 * applied.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void Selectable::setInteractable(bool value) {
    m_interactable = value;
    if (!value) {
        m_pressingPointers.clear();
        RestoreLook();
    }
}

Graphic* Selectable::targetGraphic() {
    if (!m_targetGraphic) {
        m_targetGraphic = object().GetComponent<Graphic>();
    }
    return m_targetGraphic.get();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) {
        return;
    }
    // Each id is kept once, so a single release is enough to remove it.
    if (std::find(m_pressingPointers.begin(), m_pressingPointers.end(), eventData.pointerId) ==
        m_pressingPointers.end()) {
        m_pressingPointers.push_back(eventData.pointerId);
    }
    ApplyPressedLook();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    std::erase(m_pressingPointers, eventData.pointerId);
    if (m_pressingPointers.empty()) {
        RestoreLook();
    }
}

void Selectable::OnDisable() {
    m_pressingPointers.clear();
    RestoreLook();
}

void Selectable::ApplyPressedLook() {
    // A second finger must not save the shrunk scale as the resting one; at 0.95 the widget would
    // then shrink to 0.9025.
    if (m_lookApplied) {
        return;
    }
    Graphic* graphic = targetGraphic();
    if (graphic == nullptr) {
        return;
    }
    m_lookApplied = true;
    ElementRect& shrunk = graphic->rect();
    m_scaledObject = &shrunk.object();
    m_restScale = shrunk.localScale();
    m_appliedScale = {m_restScale.x * m_pressedScale, m_restScale.y * m_pressedScale,
                      m_restScale.z};
    shrunk.setLocalScale(m_appliedScale);
    m_tintedGraphic = graphic;
    m_restColor = graphic->color();
    m_appliedColor = m_restColor * m_pressedTint;
    graphic->setColor(m_appliedColor);
}

void Selectable::RestoreLook() {
    if (!m_lookApplied) {
        return;
    }
    m_lookApplied = false;
    // Scale and colour are checked separately, so a change to one by other code does not stop the
    // other from being put back.
    if (SceneObject* scaled = m_scaledObject.get();
        scaled != nullptr && scaled->rect().localScale() == m_appliedScale) {
        scaled->rect().setLocalScale(m_restScale);
    }
    if (Graphic* tinted = m_tintedGraphic.get();
        tinted != nullptr && tinted->color() == m_appliedColor) {
        tinted->setColor(m_restColor);
    }
    m_scaledObject.reset();
    m_tintedGraphic.reset();
}

}  // namespace engine
