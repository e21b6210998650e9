/*
 * Each recomputation reads the engine's current screen, works out a scale and applies it to the
 * canvas on the same object, if there is one.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::Handle() {
    HandleStandard();
}

void CanvasScaler::HandleStandard() {
    const Screen& screen = Engine::Current().screen();
    const Vec2 screenSize{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    float scale = 1.0f;
    // A zero size on either side has no usable ratio or logarithm, so the scale stays 1.
    if (m_uiScaleMode == ScaleMode::SCALE_WITH_SCREEN_SIZE && m_referenceResolution.x > 0 &&
        m_referenceResolution.y > 0 && screenSize.x > 0 && screenSize.y > 0) {
        const float logWidth = std::log2(screenSize.x / m_referenceResolution.x);
        const float logHeight = std::log2(screenSize.y / m_referenceResolution.y);
        // A 1600 × 600 screen against 800 × 600 gives logarithms 1 and 0; weight 0.5 makes 0.5, a
        // scale of about 1.41.
        const float weighted = logWidth + (logHeight - logWidth) * m_matchWidthOrHeight;
        scale = std::pow(2.0f, weighted);
    }
    m_scaleFactor = scale;
    if (Canvas* canvas = object().GetComponent<Canvas>()) {
        canvas->Apply(screenSize, scale);
    }
}

}  // namespace engine
