/*
 * Turns a run of points into a strip of quads. Build walks the points once, carrying along the
 * normal and the offset of the step before, and appends a pair of vertices for each point it
 * reaches, then a quad joining that pair to the previous one. Quads refer to vertices by index, so
 * pairs have to be added in point order with nothing in between.
 */
#include "ui/LineMesh.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace UI {

namespace {

constexpr float MinLength = 1e-5f;

bool IsZero(engine::Vec2 v) {
    return v.x == 0 && v.y == 0;
}

}  // namespace

void LineMesh::Build(engine::MeshBuilder& vh, std::span<const engine::Vec2> points, float width,
                     float cut, engine::Color color) {
    vh.Clear();
    const int count = static_cast<int>(points.size());
    if (count < 2) {
        return;
    }
    const engine::Color32 color32 = engine::ToColor32(color);
    // Looks past repeated points at the start, so the first pair already has the direction of the
    // first real stretch.
    engine::Vec2 perpPrev = GetFirstPerpendicular(points);
    // Also true for a cut that is not a number.
    if (!(cut > 0)) {
        return;
    }
    const float halfWidth = width * 0.5f;
    engine::Vec2 prevOffset = perpPrev * halfWidth;
    AddPoint(vh, points[0], prevOffset, color32);

    // Index of the previous pair's minus vertex; the pair of point k starts at 2k.
    int t = 0;
    for (int k = 1; k < count - 1; ++k) {
        engine::Vec2 perp = GetPerpendicular(points[k + 1], points[k]);
        if (IsZero(perp)) {
            perp = perpPrev;
        }
        const engine::Vec2 offset = GetCrossPoint(perp, perpPrev, halfWidth);
        // With a cut of 1.5 the progress is 1.5 at k = 1, clamped to a whole stretch, and 0.5 at k
        // = 2, half a stretch.
        AddPoint(vh, points[k], offset, points[k - 1], prevOffset, cut - static_cast<float>(k) + 1,
                 color32);
        AddQuad(vh, t);
        t += 2;
        // A cut of exactly k does not stop here: the next stretch is still added, with progress 0,
        // and has no area.
        if (static_cast<float>(k) > cut) {
            return;
        }
        perpPrev = perp;
        prevOffset = offset;
    }
    // The last point has no stretch after it, so it takes the plain normal and ends square. With
    // two points the loop is skipped and this is the only quad.
    AddPoint(vh, points[count - 1], perpPrev * halfWidth, points[count - 2], prevOffset,
             cut - static_cast<float>(count - 1) + 1, color32);
    AddQuad(vh, t);
}

engine::Vec2 LineMesh::GetPerpendicular(engine::Vec2 next, engine::Vec2 current) {
    const engine::Vec2 v = next - current;
    const float length = glm::length(v);
    if (length > MinLength) {
        // A quarter turn anticlockwise: a stretch of (3, 0) gives (0, 1).
        return engine::Vec2{-v.y, v.x} / length;
    }
    return {0, 0};
}

engine::Vec2 LineMesh::GetFirstPerpendicular(std::span<const engine::Vec2> points) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vec2 perp = GetPerpendicular(points[i + 1], points[i]);
        if (!IsZero(perp)) {
            return perp;
        }
    }
    return {0, 0};
}

engine::Vec2 LineMesh::GetCrossPoint(engine::Vec2 perpendicular, engine::Vec2 perpendicularPrev,
                                     float halfWidth) {
    engine::Vec2 bisector = (perpendicular + perpendicularPrev) * 0.5f;
    const float length = glm::length(bisector);
    if (!(length > MinLength)) {
        // The normals cancel: the line turns straight back (or has no direction at all).
        return perpendicularPrev * halfWidth;
    }
    bisector /= length;
    // The cosine of half the turn. Dividing by it below lengthens the offset so that both edges
    // stay halfWidth from the centre line: a right-angle turn has s of about 0.707 and an offset
    // of about 1.414 * halfWidth.
    const float s = std::clamp(glm::dot(perpendicular, bisector), -1.0f, 1.0f);
    if (!(s > 0)) {
        return perpendicularPrev * halfWidth;
    }
    return bisector * (halfWidth / s);
}

void LineMesh::AddPoint(engine::MeshBuilder& vh, engine::Vec2 current, engine::Vec2 offset,
                        engine::Color32 color32) {
    const engine::Vec2 minus = current - offset;
    const engine::Vec2 plus = current + offset;
    vh.AddVert({minus.x, minus.y, 0}, color32, {0, 0, 0, 0});
    vh.AddVert({plus.x, plus.y, 0}, color32, {0, 0, 0, 0});
}

void LineMesh::AddPoint(engine::MeshBuilder& vh, engine::Vec2 current, engine::Vec2 offset,
                        engine::Vec2 prev, engine::Vec2 prevOffset, float progress,
                        engine::Color32 color32) {
    const float f = std::clamp(progress, 0.0f, 1.0f);
    const engine::Vec2 prevMinus = prev - prevOffset;
    const engine::Vec2 prevPlus = prev + prevOffset;
    // Each side is interpolated between its own corners, so a cut inside a mitred stretch still
    // lies on the edges of the full line.
    const engine::Vec2 minus = prevMinus + ((current - offset) - prevMinus) * f;
    const engine::Vec2 plus = prevPlus + ((current + offset) - prevPlus) * f;
    vh.AddVert({minus.x, minus.y, 0}, color32, {0, 0, 0, 0});
    vh.AddVert({plus.x, plus.y, 0}, color32, {0, 0, 0, 0});
}

void LineMesh::AddQuad(engine::MeshBuilder& vh, int t) {
    // Both triangles share the edge from t + 1 to t + 2 and wind the same way.
    vh.AddTriangle(t, t + 1, t + 2);
    vh.AddTriangle(t + 2, t + 1, t + 3);
}

}  // namespace UI
