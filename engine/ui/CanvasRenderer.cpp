#include "engine/ui/CanvasRenderer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

bool CanvasRenderer::Build(World& world, Renderer& renderer, int screenHeight, DrawList& out) {
    bool camera = false;
    out.Clear();
    m_renderer = &renderer;
    m_out = &out;
    m_screenHeight = static_cast<float>(screenHeight);
    for (SceneObject* root : world.roots()) {
        if (!root->activeSelf()) {
            continue;
        }
        if (auto* found = root->GetComponent<Camera>(); found && found->isActiveAndEnabled()) {
            out.clearColor = found->backgroundColor();
            camera = true;
        }
    }
    Canvas::CollectInDrawOrder(world, m_canvases);
    WalkCanvases(
        m_canvases,
        [this](Graphic& graphic, const glm::mat4& toWorld, const Clip& clip) {
            if (clip.active) {
                // Clipped away wholly: neither drawn nor asking for its picture, which the
                // renderer's cache can then drop.
                if (const auto bounds = graphic.meshBounds();
                    bounds && !clip.Overlaps(*bounds, toWorld)) {
                    return;
                }
            }
            const float pixelsPerUnit =
                std::sqrt(toWorld[0][0] * toWorld[0][0] + toWorld[0][1] * toWorld[0][1]);
            const TextureHandle texture = graphic.PrepareTexture(*m_renderer, pixelsPerUnit);
            if (!texture && graphic.needsTexture()) {
                return;
            }
            Append(toWorld, graphic.mesh(), texture, clip);
        },
        [](const Clip&) { return true; });
    return camera || !out.batches.empty();
}

void CanvasRenderer::Append(const glm::mat4& toWorld, const MeshBuilder& mesh,
                            TextureHandle texture, const Clip& clip) {
    if (mesh.triangleCount() == 0) {
        return;
    }
    DrawList& out = *m_out;
    glm::ivec4 clipPixels{0, 0, 0, 0};
    if (clip.active) {
        // Window pixels have y downwards.
        const int x = static_cast<int>(std::floor(clip.xMin));
        const int y = static_cast<int>(std::floor(m_screenHeight - clip.yMax));
        clipPixels = {x, y, static_cast<int>(std::ceil(clip.xMax)) - x,
                      static_cast<int>(std::ceil(m_screenHeight - clip.yMin)) - y};
    }
    // Every frame over every vertex of the canvas: only the two rows of the transform the
    // window uses, written in place.
    const std::size_t base = out.vertices.size();
    out.vertices.resize(base + mesh.vertices().size());
    DrawVertex* to = out.vertices.data() + base;
    const Vec4 row0{toWorld[0][0], toWorld[1][0], toWorld[2][0], toWorld[3][0]};
    const Vec4 row1{toWorld[0][1], toWorld[1][1], toWorld[2][1], toWorld[3][1]};
    for (const UIVertex& vertex : mesh.vertices()) {
        const Vec3& p = vertex.position;
        const float x = row0.x * p.x + row0.y * p.y + row0.z * p.z + row0.w;
        const float y = row1.x * p.x + row1.y * p.y + row1.z * p.z + row1.w;
        *to++ = {{x, m_screenHeight - y}, vertex.color, {vertex.uv.x, vertex.uv.y}};
    }
    const int firstIndex = static_cast<int>(out.indices.size());
    const int count = static_cast<int>(mesh.indices().size());
    out.indices.resize(out.indices.size() + mesh.indices().size());
    int* index = out.indices.data() + firstIndex;
    for (const int i : mesh.indices()) {
        *index++ = static_cast<int>(base) + i;
    }
    if (!out.batches.empty()) {
        DrawBatch& last = out.batches.back();
        if (last.texture == texture && last.clipped == clip.active && last.clip == clipPixels &&
            last.firstIndex + last.indexCount == firstIndex) {
            last.indexCount += count;
            return;
        }
    }
    out.batches.push_back({texture, firstIndex, count, clip.active, clipPixels});
}

}  // namespace engine
