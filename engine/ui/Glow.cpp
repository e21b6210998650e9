/*
 * Builds a fan around the rectangle's centre, joined to an outer band whose vertex colours run
 * from full tint to zero alpha. A new softness only marks the mesh out of date; the next fill
 * reads it.
 */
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
    Color32 clear = full;
    clear.a = 0;
    // At softness 0.6 the fade starts at 0.4 of the radius.
    const float inner = 1.0f - m_softness;
    builder.Reserve(1 + 2 * Segments, 3 * Segments);
    builder.AddVert({centre, 0}, full, {0.5f, 0.5f, 0, 0});
    // Two rings per segment: the inner edge of the fade at full colour, the outer transparent.
    for (int i = 0; i < Segments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / Segments;
        const Vec2 direction{std::cos(angle) * radius.x, std::sin(angle) * radius.y};
        builder.AddVert({centre + direction * inner, 0}, full, {0.5f, 0.5f, 0, 0});
        builder.AddVert({centre + direction, 0}, clear, {0.5f, 0.5f, 0, 0});
    }
    for (int i = 0; i < Segments; ++i) {
        const int a = 1 + 2 * i;
        // The modulo joins the last segment to the first: for i = 39, a is 79 and b is 1.
        const int b = 1 + 2 * ((i + 1) % Segments);
        builder.AddTriangle(0, a, b);
        builder.AddTriangle(a, a + 1, b + 1);
        builder.AddTriangle(b + 1, b, a);
    }
}

}  // namespace engine
