// A soft light: an ellipse inscribed in the element's rectangle, full tint colour over its
// inner part and fading smoothly to transparent at its edge (an ease in rings, so that no ring
// of the fade reads as a line). Drawn without a texture, it shows behind or over any picture
// ("this one", "here") at no cost beyond its triangles.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class Glow : public Graphic {
public:
    static constexpr int Segments = 40;
    static constexpr int FadeRings = 6;

    // The outer part of the radius that fades out, 0..1 (1: from the centre to the edge).
    float softness() const { return m_softness; }
    void setSoftness(float value);

protected:
    void OnPopulateMesh(MeshBuilder& builder) override;

private:
    float m_softness = 0.6f;
};

}  // namespace engine
