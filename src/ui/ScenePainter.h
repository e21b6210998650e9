// Flat shapes with soft edges, painted into a graphic's mesh: the board scenes, the tray under
// the slots, the wells and the soft shadows. Each shape is a solid core with a feather, a thin
// rim whose outer vertices are fully transparent, so edges look smooth without antialiasing
// from the renderer; a shadow is a shape whose feather is most of its size. Shapes are drawn in
// the order they are painted, later ones over earlier ones. A painter writes into the builder
// it was given and never clears it; the builder keeps its storage, so painting the same scene
// again allocates nothing once it has grown.
#pragma once

#include <functional>
#include <span>

#include "engine/core/Geometry.h"
#include "engine/core/InplaceFunction.h"
#include "engine/ui/MeshBuilder.h"

namespace UI {

class ScenePainter {
public:
    // The top edge of a band, in local units, at local x.
    // Kept inline (no heap): scenery is repainted whenever its screen is shown again.
    using Edge = engine::InplaceFunction<float(float x)>;

    ScenePainter(engine::MeshBuilder& builder, engine::Color tint)
        : m_builder(builder), m_tint(tint) {}

    // A convex polygon through `points` (counter-clockwise or clockwise), feathered outwards.
    void Convex(std::span<const engine::Vec2> points, engine::Color color, float feather = 1.5f);
    // An ellipse around `center`; a feather as large as the radii makes a soft blob.
    void Ellipse(engine::Vec2 center, engine::Vec2 radii, engine::Color color,
                 float feather = 1.5f);
    void RoundedRect(const engine::Rect& rect, float radius, engine::Color color,
                     float feather = 1.5f);
    // The area from `bottom` up to `top`(x), between `left` and `right`, its top edge feathered.
    void Band(float left, float right, float bottom, const Edge& top, engine::Color color,
              float feather = 1.5f, int steps = 64);
    // A shallow well: a rounded hollow darker at its top edge, as if lit from above.
    void Well(const engine::Rect& rect, float radius, engine::Color rim, engine::Color floor);

private:
    int Vertex(engine::Vec2 position, engine::Color color);
    // Fans the outline from its centre and rings it with a feather `width` wide.
    void Outline(std::span<const engine::Vec2> outline, engine::Color color, float width);

    engine::MeshBuilder& m_builder;
    engine::Color m_tint;
};

}  // namespace UI
