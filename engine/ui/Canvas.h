// The root of a tree of UI elements drawn over the whole screen. Its object's rectangle is
// sized from the screen each frame by its scaler (CanvasScaler, on the same object), which sets
// the scale factor: one canvas unit is scaleFactor pixels. World space is screen pixels with y
// upwards from the bottom-left corner, so every element's world position is where a pointer
// sees it. Canvases draw in hierarchy order; a higher sortOrder draws later (on top).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

#include <vector>

namespace engine {

class World;

class Canvas : public Component {
public:
    float scaleFactor() const { return m_scaleFactor; }
    // Places the root over a screen of `screenSize` pixels at the given scale.
    void Apply(Vec2 screenSize, float scaleFactor);
    int sortOrder() const { return m_sortOrder; }
    // The world's active canvases in the order they draw (and are hit): by sort order, then
    // hierarchy order. `out` keeps its storage, so a steady frame allocates nothing.
    static void CollectInDrawOrder(const World& world, std::vector<Canvas*>& out);
    void setSortOrder(int order) {
        if (m_sortOrder != order) {
            m_sortOrder = order;
            MarkChanged();
        }
    }

private:
    float m_scaleFactor = 1.0f;
    int m_sortOrder = 0;
};

}  // namespace engine
