// Base of everything drawn on the canvas: a tint colour that multiplies what it draws, and
// whether pointers hit it (a raycast target).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool value) { m_raycastTarget = value; }

private:
    Color m_color{1, 1, 1, 1};
    bool m_raycastTarget = true;
};

}  // namespace engine
