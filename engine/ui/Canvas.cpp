#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"

namespace engine {

void Canvas::Apply(Vec2 screenSize, float scaleFactor) {
    m_scaleFactor = scaleFactor > 0 ? scaleFactor : 1.0f;
    ElementRect& root = rect();
    root.setAnchors({0, 0}, {0, 0});
    root.setPivot({0.5f, 0.5f});
    root.setSizeDelta(screenSize / m_scaleFactor);
    root.setLocalScale({m_scaleFactor, m_scaleFactor, 1});
    root.setLocalEulerAngles({0, 0, 0});
    root.setLocalPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0});
}

}  // namespace engine
