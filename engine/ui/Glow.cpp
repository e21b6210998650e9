#include "engine/ui/Glow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"

namespace engine {

void Glow::setSoftness(float value) {
    m_softness = std::clamp(value, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Glow::OnPopulateMesh(MeshBuilder& builder) {
    builder.Clear();
    const Rect r = rect().rect();
    const Vec2 centre = r.center();
    const Vec2 radius = r.size() * 0.5f;
    const Color32 full = ToColor32(color());
    const float inner = 1.0f - m_softness;
    builder.Reserve(1 + 2 * Segments, 3 * Segments);
    builder.AddVert({centre, 0}, full, {0.5f, 0.5f, 0, 0});
    // FadeRings + 1 rings per segment, from the fade's inner edge at full colour out to the
    // transparent edge, their alpha easing out (smoothstep) so the light has no visible rim.
    constexpr int Rings = FadeRings + 1;
    for (int i = 0; i < Segments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / Segments;
        const Vec2 direction{std::cos(angle) * radius.x, std::sin(angle) * radius.y};
        for (int ring = 0; ring < Rings; ++ring) {
            const float t = static_cast<float>(ring) / FadeRings;
            Color32 shade = full;
            shade.a =
                static_cast<std::uint8_t>(std::lround(full.a * (1.0f - t * t * (3.0f - 2.0f * t))));
            builder.AddVert({centre + direction * (inner + (1.0f - inner) * t), 0}, shade,
                            {0.5f, 0.5f, 0, 0});
        }
    }
    for (int i = 0; i < Segments; ++i) {
        const int a = 1 + Rings * i;
        const int b = 1 + Rings * ((i + 1) % Segments);
        builder.AddTriangle(0, a, b);
        for (int ring = 0; ring + 1 < Rings; ++ring) {
            builder.AddTriangle(a + ring, a + ring + 1, b + ring + 1);
            builder.AddTriangle(b + ring + 1, b + ring, a + ring);
        }
    }
}

}  // namespace engine
