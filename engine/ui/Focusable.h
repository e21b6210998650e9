// What a component implements, alongside engine::Component, to be reached with the keyboard:
// the focus system (FocusSystem.h) moves the focus ring between the objects whose focusable
// components say they can take it and that a pointer pressing their centre would reach, and
// hands the focused one Enter and Space (OnSubmit) and the arrow keys first (OnMove).
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class IFocusable {
public:
    virtual ~IFocusable() = default;
    // Whether the focus may rest here now (an interactable button, a picture still to place).
    virtual bool IsFocusable() const = 0;
    // Enter or Space while focused: what a tap would do.
    virtual void OnSubmit() = 0;
    // An arrow key while focused, as a unit step (x right, y up); true when it was used here
    // (a slider's left and right), false to let it move the focus.
    virtual bool OnMove(Vec2 direction) {
        (void)direction;
        return false;
    }
};

}  // namespace engine
