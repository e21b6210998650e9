/*
 * Marks the mesh out of date as the line's settings change, and at the next fill hands the points
 * to LineMesh as they are.
 */
#include "ui/UILineRenderer.h"

#include "engine/core/Math.h"
#include "ui/LineMesh.h"

namespace UI {

void UILineRenderer::setWidth(float value) {
    if (value != m_width) {
        m_width = value;
        SetVerticesDirty();
    }
}

void UILineRenderer::setPositions(Positions value) {
    m_positions = std::move(value);
    SetVerticesDirty();
}

void UILineRenderer::setProgress(float value) {
    if (engine::Approximately(m_progress, value)) {
        return;
    }
    m_progress = value;
    SetVerticesDirty();
}

void UILineRenderer::OnPopulateMesh(engine::MeshBuilder& vh) {
    if (!m_positions || m_positions->size() < 2) {
        engine::Graphic::OnPopulateMesh(vh);
        return;
    }
    // Each stretch is a single straight piece here, so progress serves directly as the cut.
    LineMesh::Build(vh, *m_positions, m_width, m_progress, color());
}

}  // namespace UI
