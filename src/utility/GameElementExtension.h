// Linear tweens of a screen element's position and scale. Each function reads the start value
// when it is called and returns a routine that is built but not started: the caller starts it
// on a component of its choice or awaits it from its own routine. Once started, the first step
// writes the start value (or, for a duration of 0 or less, the end value and onComplete at once),
// then one value per frame, and exactly `to` in the last step, followed by onComplete. The tween
// keeps a Ref to the element: once the element is destroyed it ends at its next step without
// writing or completing. Stopping it leaves the element at the last value written.
#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/routine/Routine.h"
#include "utility/Coroutines.h"
#include "utility/GameElement.h"

class GameElementExtension {
public:
    GameElementExtension() = delete;

    static engine::Routine MoveTo(GameElement& element, engine::Vec2 to, float duration,
                                  Utility::Coroutines::Callback onComplete = {});
    static engine::Routine ScaleTo(GameElement& element, engine::Vec2 to, float duration,
                                   Utility::Coroutines::Callback onComplete = {});
    // The same scale on both axes.
    static engine::Routine ScaleTo(GameElement& element, float to, float duration,
                                   Utility::Coroutines::Callback onComplete = {});
};
