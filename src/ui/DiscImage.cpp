/*
 * Draws a disc as a solid fan of triangles with a ring around it that fades to transparent.
 * PrepareTexture supplies no picture; it is where the on-screen scale arrives, and a large enough
 * change marks the vertices dirty so that the mesh is filled again with the new value. That scale
 * sets both the width of the fading ring and the number of rim corners.
 */
#include "ui/DiscImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"

namespace UI {

engine::TextureHandle DiscImage::PrepareTexture(engine::Renderer&, float pixelsPerUnit) {
    // The soft edge is one pixel wide, so a change of scale beyond a few percent remakes it.
    if (pixelsPerUnit > 0 && std::fabs(pixelsPerUnit - m_pixelsPerUnit) > 0.05f * m_pixelsPerUnit) {
        m_pixelsPerUnit = pixelsPerUnit;
        SetVerticesDirty();
    }
    return {};
}

void DiscImage::OnPopulateMesh(engine::MeshBuilder& builder) {
    builder.Clear();
    const engine::Rect r = rect().rect();
    const float radius = std::min(r.width, r.height) * 0.5f;
    if (radius <= 0) {
        return;
    }
    const engine::Vec2 center = r.center();
    // Dividing by the scale turns 1.2 pixels into canvas units; the cap of half the radius keeps a
    // solid core in a tiny disc.
    const float feather = std::min(radius * 0.5f, 1.2f / m_pixelsPerUnit);
    const engine::Color32 solid = engine::ToColor32(color());
    engine::Color32 clear = solid;
    clear.a = 0;
    const float rimPixels = 2 * std::numbers::pi_v<float> * radius * m_pixelsPerUnit;
    // A radius of 100 at 2 pixels per unit has a rim of about 1257 pixels, which gives 209
    // segments.
    const int segments = std::clamp(static_cast<int>(rimPixels / 6), MinSegments, MaxSegments);
    // The centre must be vertex 0: corner i then takes 1 + 2i (inner) and 2 + 2i (outer), which
    // the index loop relies on.
    builder.AddVert({center.x, center.y, 0}, solid, {0.5f, 0.5f, 0, 0});
    for (int i = 0; i < segments; ++i) {
        const float angle =
            2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        const engine::Vec2 direction{std::cos(angle), std::sin(angle)};
        const engine::Vec2 inner = center + direction * (radius - feather);
        const engine::Vec2 outer = center + direction * radius;
        builder.AddVert({inner.x, inner.y, 0}, solid, {0.5f, 0.5f, 0, 0});
        builder.AddVert({outer.x, outer.y, 0}, clear, {0.5f, 0.5f, 0, 0});
    }
    for (int i = 0; i < segments; ++i) {
        const int inner = 1 + 2 * i;
        const int outer = inner + 1;
        // The remainder joins the last corner back to the first.
        const int nextInner = 1 + 2 * ((i + 1) % segments);
        const int nextOuter = nextInner + 1;
        builder.AddTriangle(0, inner, nextInner);
        builder.AddTriangle(inner, outer, nextOuter);
        builder.AddTriangle(inner, nextOuter, nextInner);
    }
}

}  // namespace UI
