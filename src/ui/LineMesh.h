// The mesh of a thick flat-coloured line through a run of points, shared by UILineRenderer
// (its points as given) and UISplineRenderer (its smoothed points), so that both draw with the
// same vertex layout, joins, colour and cut. Each point gets a pair of vertices, the minus side
// first (even index), then the plus side (odd index), the plus side lying to the left of the
// direction of travel; the ends are cut square and inner points are mitred without a limit.
// The line is cut after `cut` stretches: the stretch ending at point k is drawn to the fraction
// clamp01(cut − k + 1) of its length and nothing past the first stretch that ends beyond the cut
// is emitted. Every vertex has z 0 and uv 0, so the line is one colour.
//
// Where the points give no direction, the line stays well formed instead of producing
// infinities: a stretch shorter than 0.00001 units (a point repeated) keeps the direction of the
// stretch before it, or of the first stretch with a length when it starts the line; a line that
// turns straight back on itself ends the incoming stretch square at the turning point, since no
// mitre exists there; a line whose points all coincide has no area; a cut that is not a number
// draws nothing. Called by the two graphics from their mesh fill; the builder keeps its storage,
// so filling again allocates nothing once it has grown.
#pragma once

#include <span>

#include "engine/core/Geometry.h"
#include "engine/ui/MeshBuilder.h"

namespace UI {

class LineMesh {
public:
    LineMesh() = delete;

    // Clears `vh` and fills it with the line through `points` (at least two), `width` units
    // wide, cut after `cut` stretches; empty when cut is 0 or less.
    static void Build(engine::MeshBuilder& vh, std::span<const engine::Vec2> points, float width,
                      float cut, engine::Color color);

private:
    // The unit normal on the left of the way from current to next, or (0, 0) for a stretch
    // shorter than 0.00001.
    static engine::Vec2 GetPerpendicular(engine::Vec2 next, engine::Vec2 current);
    // The normal of the first stretch that has a length, or (0, 0) when none has.
    static engine::Vec2 GetFirstPerpendicular(std::span<const engine::Vec2> points);
    // The mitre offset at an inner point, along the bisector of the two normals.
    static engine::Vec2 GetCrossPoint(engine::Vec2 perpendicular, engine::Vec2 perpendicularPrev,
                                      float halfWidth);
    static void AddPoint(engine::MeshBuilder& vh, engine::Vec2 current, engine::Vec2 offset,
                         engine::Color32 color32);
    // The pair at `current`, pulled back towards the pair at `prev` to the fraction `progress`.
    static void AddPoint(engine::MeshBuilder& vh, engine::Vec2 current, engine::Vec2 offset,
                         engine::Vec2 prev, engine::Vec2 prevOffset, float progress,
                         engine::Color32 color32);
    // The two triangles joining the pair at t to the pair at t + 2.
    static void AddQuad(engine::MeshBuilder& vh, int t);
};

}  // namespace UI
