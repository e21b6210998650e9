/*
 * Refills the mesh from empty by running the stored painting, or leaves it empty without one.
 */
#include "ui/SceneryGraphic.h"

#include "engine/core/SceneObject.h"

namespace UI {

void SceneryGraphic::OnPopulateMesh(engine::MeshBuilder& builder) {
    builder.Clear();
    if (m_paint) {
        ScenePainter painter(builder, color());
        m_paint(painter, rect().rect());
    }
}

}  // namespace UI
