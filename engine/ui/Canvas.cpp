/*
 * Fits a canvas's root rectangle to the screen and lists a world's active canvases in drawing
 * order.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Canvas::Apply(Vec2 screenSize, float scaleFactor) {
    m_scaleFactor = scaleFactor > 0 ? scaleFactor : 1.0f;
    ElementRect& root = rect();
    root.setAnchors({0, 0}, {0, 0});
    root.setPivot({0.5f, 0.5f});
    // In canvas units: 1920 pixels at scale 2 give 960 units, which the local scale below turns
    // back into 1920 pixels.
    root.setSizeDelta(screenSize / m_scaleFactor);
    root.setLocalScale({m_scaleFactor, m_scaleFactor, 1});
    root.setLocalEulerAngles({0, 0, 0});
    // With the pivot at the centre, half the screen puts the bottom-left corner at the origin.
    root.setLocalPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0});
}

void Canvas::CollectInDrawOrder(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (SceneObject* root : world.roots()) {
        if (!root->activeSelf()) {
            continue;
        }
        if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
            out.push_back(canvas);
        }
    }
    // A stable insertion sort: there are a handful of canvases, and std::stable_sort would
    // allocate a buffer every frame.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Canvas* canvas = out[i];
        std::size_t j = i;
        // Only a strictly greater order moves up, so canvases with equal orders keep their
        // hierarchy order.
        for (; j > 0 && out[j - 1]->sortOrder() > canvas->sortOrder(); --j) {
            out[j] = out[j - 1];
        }
        out[j] = canvas;
    }
}

}  // namespace engine
