// Keeps an element of a designed size whole on any screen: when its parent (less `margin` on
// every side) is smaller than the element, the element is scaled down uniformly about its pivot
// until it fits; it is never scaled up. Put it on a panel centred in a full-screen element; it
// follows the parent's size in every update step, and writes the scale only when it changes.
// The element's local scale belongs to it while it is enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace UI {

class ScaleToFit : public engine::Component {
public:
    float margin() const { return m_margin; }
    void setMargin(float units) { m_margin = units; }
    // The scale that fits the element in `parentSize`.
    static float FitScale(engine::Vec2 size, engine::Vec2 parentSize, float margin);

protected:
    void OnEnable() override { Fit(); }
    void OnUpdate() override { Fit(); }

private:
    void Fit();

    float m_margin = 0;
};

}  // namespace UI
