/*
 * Pointer clicks and submits both go through Press, which invokes the listeners only while
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    m_onClick.Invoke();
    return true;
}

void Button::OnSubmit() {
    Press();
}

}  // namespace engine
