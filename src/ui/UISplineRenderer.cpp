/*
 * Smooths the given points into a cached polyline and hands it to LineMesh for drawing. Setters
 * mark the mesh out of date, and assigning positions also empties the cache, which the next fill
 * with enough points rebuilds. Progress is converted from stretches into cached pieces at each
 * fill, so the cache doesn't depend on it.
 */
#include "ui/UISplineRenderer.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "ui/LineMesh.h"

namespace UI {

// ---- Properties -----------------------------------------------------------------------------

void UISplineRenderer::setWidth(float value) {
    if (value != m_width) {
        m_width = value;
        SetVerticesDirty();
    }
}

void UISplineRenderer::setPointsPerSegment(std::int32_t value) {
    if (value != m_pointsPerSegment) {
        m_pointsPerSegment = value;
        SetVerticesDirty();
    }
}

void UISplineRenderer::setPositions(Positions value) {
    m_positions = std::move(value);
    // Emptiness is the signal that makes the next fill call BuildCache.
    m_realPositions.clear();
    SetVerticesDirty();
}

void UISplineRenderer::setProgress(float value) {
    if (engine::Approximately(m_progress, value)) {
        return;
    }
    m_progress = value;
    SetVerticesDirty();
}

std::int32_t UISplineRenderer::segmentPoints() const {
    return std::max<std::int32_t>(m_pointsPerSegment, 2);
}

// ---- Mesh -----------------------------------------------------------------------------------

void UISplineRenderer::OnPopulateMesh(engine::MeshBuilder& vh) {
    if (!m_positions || m_positions->size() < 2) {
        engine::Graphic::OnPopulateMesh(vh);
        return;
    }
    if (m_realPositions.empty()) {
        BuildCache();
    }
    // With 10 points per segment a stretch has 9 pieces, so progress 2 cuts at 18, the cached
    // index of the third given point.
    const float cut = m_progress * static_cast<float>(segmentPoints() - 1);
    LineMesh::Build(vh, m_realPositions, m_width, cut, color());
}

void UISplineRenderer::BuildCache() {
    const std::vector<engine::Vec2>& p = *m_positions;
    const std::size_t count = p.size();
    const int steps = segmentPoints() - 1;
    const float w = m_power;
    // Keeps each end control point between the line's end and its neighbour.
    const float endW = std::clamp(w, 0.0f, 1.0f);
    // The first point is stored once and each stretch adds its steps: 4 points with 9 steps make
    // 28.
    m_realPositions.reserve(1 + (count - 1) * static_cast<std::size_t>(steps));

    // Each stretch runs from a towards d with control points c (after a) and the one before d;
    // the last sample is d itself, so the line passes exactly through every point.
    const auto addStretch = [&](engine::Vec2 a, engine::Vec2 c, engine::Vec2 beforeD,
                                engine::Vec2 d) {
        // Starts at 1 because the stretch's start is already stored as the end of the one before.
        // With one step nothing is sampled and only d is added.
        for (int j = 1; j < steps; ++j) {
            m_realPositions.push_back(
                CalcBezier(a, c, beforeD, d, static_cast<float>(j) / static_cast<float>(steps)));
        }
        m_realPositions.push_back(d);
    };

    m_realPositions.push_back(p[0]);
    engine::Vec2 a = p[0];
    engine::Vec2 c = p[0] + (p[1] - p[0]) * endW;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const engine::Vec2 d = p[i];
        // Both control points around d lie along the line between its neighbours, so the curve
        // passes d without a kink. Neighbours (0, 0) and (8, 0) around (4, 4) at power 0.25 give
        // (2, 4) and (6, 4).
        const engine::Vec2 e = p[i + 1] - p[i - 1];
        addStretch(a, c, d - e * w, d);
        a = d;
        c = d + e * w;
    }
    const engine::Vec2 d = p[count - 1];
    // With two points the loop above doesn't run and this is the only stretch, a straight one, as
    // both control points lie on it.
    addStretch(a, c, d + (p[count - 2] - d) * endW, d);
}

// Blends neighbouring points in three rounds, four to three to two to one, all with the same
// clamped t.
engine::Vec2 UISplineRenderer::CalcBezier(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                                          engine::Vec2 p4, float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    const engine::Vec2 q1 = p1 + (p2 - p1) * u;
    const engine::Vec2 q2 = p2 + (p3 - p2) * u;
    const engine::Vec2 q3 = p3 + (p4 - p3) * u;
    const engine::Vec2 r1 = q1 + (q2 - q1) * u;
    const engine::Vec2 r2 = q2 + (q3 - q2) * u;
    return r1 + (r2 - r1) * u;
}

}  // namespace UI
