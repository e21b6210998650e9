#include "utility/ImageExtension.h"

#include <algorithm>
#include <utility>

#include "engine/core/Ref.h"
#include "utility/Coroutines.h"

namespace Utility {

namespace {

// The colour at a phase clamped to 0..1; the last step lands exactly on `to`, which
// start + (to − start) · 1 can miss by a rounding step.
engine::Color Interpolate(engine::Color start, engine::Color to, float phase) {
    const float p = phase < 0.0f ? 0.0f : std::min(phase, 1.0f);
    return p >= 1.0f ? to : start + (to - start) * p;
}

}  // namespace

engine::Routine ImageExtension::ChangeColor(engine::Graphic& image, engine::Color to,
                                            float duration,
                                            Utility::Coroutines::Callback onComplete) {
    const engine::Ref<engine::Graphic> target(image);
    const engine::Color start = image.color();
    return Coroutines::UpdateWhile(
        [target] { return static_cast<bool>(target); },
        [target, start, to](float phase) { target->setColor(Interpolate(start, to, phase)); },
        duration, std::move(onComplete));
}

}  // namespace Utility
