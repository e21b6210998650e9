/*
 * Builds routines that move or scale an element linearly over time. Each tween hands UpdateWhile a
 * check that the element still exists, a step that writes the value for a phase, the duration and
 * the callback.
 */
#include "utility/GameElementExtension.h"

#include <algorithm>
#include <utility>

#include "utility/Coroutines.h"

namespace {

// The value at a phase clamped to 0..1; the last step lands exactly on `to`, which
// start + (to − start) · 1 can miss by a rounding step.
engine::Vec2 Interpolate(engine::Vec2 start, engine::Vec2 to, float phase) {
    // From 10 to 20, phase 0.25 gives 12.5, a negative phase gives 10 and phase 1.2 gives 20.
    const float p = phase < 0.0f ? 0.0f : std::min(phase, 1.0f);
    return p >= 1.0f ? to : start + (to - start) * p;
}

}  // namespace

engine::Routine GameElementExtension::MoveTo(GameElement& element, engine::Vec2 to, float duration,
                                             Utility::Coroutines::Callback onComplete) {
    // The lambdas outlive this call, so they capture a Ref and not the reference parameter. The
    // step uses it unchecked and relies on the check passing first.
    const engine::Ref<GameElement> target(element);
    const engine::Vec2 start = element.position();
    return Utility::Coroutines::UpdateWhile(
        [target] { return static_cast<bool>(target); },
        [target, start, to](float phase) { target->setPosition(Interpolate(start, to, phase)); },
        duration, std::move(onComplete));
}

engine::Routine GameElementExtension::ScaleTo(GameElement& element, engine::Vec2 to, float duration,
                                              Utility::Coroutines::Callback onComplete) {
    const engine::Ref<GameElement> target(element);
    // Captured now, not at the first step: an element rescaled before the routine starts jumps
    // back to this scale.
    const engine::Vec2 start = element.scale();
    return Utility::Coroutines::UpdateWhile(
        [target] { return static_cast<bool>(target); },
        [target, start, to](float phase) { target->setScale(Interpolate(start, to, phase)); },
        duration, std::move(onComplete));
}

engine::Routine GameElementExtension::ScaleTo(GameElement& element, float to, float duration,
                                              Utility::Coroutines::Callback onComplete) {
    // Naming Vec2 selects the two-axis overload; passing the bare float would call this function
    // again without end.
    return ScaleTo(element, engine::Vec2{to, to}, duration, std::move(onComplete));
}
