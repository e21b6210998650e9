#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        m_onClick.Invoke();
    }
}

void Button::OnSubmit() {
    if (IsInteractable()) {
        m_onClick.Invoke();
    }
}

}  // namespace engine
