// A tappable widget: a press and a release over it with no drag between them raise onClick,
// unless it is not interactable. While held it shows the pressed look of Selectable. A button
// inside a scroll view lets a drag go to the scroll view, and then does not click.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    // The tap listeners, called in the order they subscribed.
    Event<>& onClick() { return m_onClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    // What a tap does, from elsewhere than a pointer (a "back" key): the listeners run when the
    // button is interactable and shown. Returns whether they ran.
    bool Press();
    // Enter or Space on the focused button presses it.
    void OnSubmit() override;

private:
    Event<> m_onClick;
};

}  // namespace engine
