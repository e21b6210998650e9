#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"

namespace engine {

void Graphic::SetVerticesDirty() {
    m_verticesDirty = true;
    MarkChanged();
}

const MeshBuilder& Graphic::mesh() {
    if (m_verticesDirty) {
        m_verticesDirty = false;
        ++m_meshVersion;
        OnPopulateMesh(m_mesh);
    }
    return m_mesh;
}

void Graphic::OnDisable() {
    m_mesh.Release();
    m_verticesDirty = true;
}

TextureHandle Graphic::PrepareTexture(Renderer&, float) {
    return {};
}

void Graphic::OnPopulateMesh(MeshBuilder& builder) {
    builder.Clear();
    FillQuad(builder, rect().rect(), Rect{0, 0, 1, 1});
}

void Graphic::FillQuad(MeshBuilder& builder, const Rect& r, const Rect& uv) const {
    const Color32 color = ToColor32(m_color);
    const int first = builder.vertexCount();
    builder.Reserve(first + 4, builder.triangleCount() + 2);
    // uv y runs downwards in textures, so the top edge takes uv.y. The quad starts at its
    // top-left corner on screen and goes clockwise there: SDL's software renderer draws a quad
    // in that order as a filtered copy, far faster than as two general triangles.
    builder.AddVert({r.x, r.yMax(), 0}, color, {uv.x, uv.y, 0, 0});
    builder.AddVert({r.xMax(), r.yMax(), 0}, color, {uv.xMax(), uv.y, 0, 0});
    builder.AddVert({r.xMax(), r.y, 0}, color, {uv.xMax(), uv.yMax(), 0, 0});
    builder.AddVert({r.x, r.y, 0}, color, {uv.x, uv.yMax(), 0, 0});
    builder.AddTriangle(first, first + 1, first + 2);
    builder.AddTriangle(first + 2, first + 3, first);
}

}  // namespace engine
