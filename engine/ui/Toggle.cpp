/*
 * Holds an on/off state and keeps two optional graphics in step with it. Clicks and submits go
 * through setIsOn, which stores the state and updates the graphics before raising the event, so a
 * handler already sees the new state.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::setIsOn(bool value) {
    if (value == m_isOn) {
        return;
    }
    SetIsOnWithoutNotify(value);
    m_onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    m_isOn = value;
    UpdateCheckmark();
}

// Updates at once, so a graphic attached late matches the current state.
void Toggle::setCheckmark(Graphic& graphic) {
    m_checkmark = graphic;
    UpdateCheckmark();
}

void Toggle::setOffGraphic(Graphic& graphic) {
    m_offGraphic = graphic;
    UpdateCheckmark();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        setIsOn(!m_isOn);
    }
}

void Toggle::OnSubmit() {
    if (IsInteractable()) {
        setIsOn(!m_isOn);
    }
}

void Toggle::UpdateCheckmark() {
    if (Graphic* checkmark = m_checkmark.get()) {
        checkmark->setEnabled(m_isOn);
    }
    if (Graphic* off = m_offGraphic.get()) {
        off->setEnabled(!m_isOn);
    }
}

}  // namespace engine
