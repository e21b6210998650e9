#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

// Builds are numbered over the whole run, so that a graphic's note of one renderer's build never
// matches another renderer's.
std::uint64_t NextBuild() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

bool CanvasRenderer::Build(World& world, Renderer& renderer, int screenHeight, DrawList& out) {
    return BuildList(world, renderer, screenHeight, out, false);
}

bool CanvasRenderer::BuildWhole(World& world, Renderer& renderer, int screenHeight, DrawList& out) {
    return BuildList(world, renderer, screenHeight, out, true);
}

bool CanvasRenderer::BuildList(World& world, Renderer& renderer, int screenHeight, DrawList& out,
                               bool whole) {
    bool camera = false;
    const float height = static_cast<float>(screenHeight);
    m_whole = whole;
    // A whole build leaves what the kept builds keep as it is.
    if (!whole) {
        if (&out != m_lastOut || height != m_lastScreenHeight) {
            m_lastBuild = 0;
        }
        m_build = NextBuild();
    }
    // The last build's vertices and indices stay where they are: this build writes over them
    // only where they differ (see Place).
    if (whole || m_lastBuild == 0) {
        out.vertices.clear();
        out.indices.clear();
    }
    out.batches.clear();
    m_vertexCount = 0;
    m_indexCount = 0;
    m_renderer = &renderer;
    m_out = &out;
    m_screenHeight = height;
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
            Append(graphic, toWorld, texture, clip);
        },
        [](const Clip&) { return true; }, whole ? WalkMatrices::AFRESH : WalkMatrices::KEPT);
    out.vertices.resize(m_vertexCount);
    out.indices.resize(m_indexCount);
    if (!whole) {
        m_lastOut = &out;
        m_lastBuild = m_build;
        m_lastScreenHeight = height;
    }
    return camera || !out.batches.empty();
}

void CanvasRenderer::Place(Graphic& graphic, const glm::mat4& toWorld) {
    DrawList& out = *m_out;
    const MeshBuilder& mesh = graphic.m_mesh;
    const std::size_t vertexCount = mesh.vertices().size();
    const std::size_t indexCount = mesh.indices().size();
    const std::size_t base = m_vertexCount;
    const std::size_t firstIndex = m_indexCount;
    const Graphic::DrawnVertices& drawn = graphic.m_drawn;
    // The last build's vertices of the graphic are still in the list unless this build wrote
    // over them already, which it did only below where it writes now.
    const bool same = !m_whole && m_lastBuild != 0 && drawn.build == m_lastBuild &&
                      drawn.worldStamp == graphic.rect().worldStamp() &&
                      drawn.meshVersion == graphic.meshVersion() && drawn.first >= base &&
                      drawn.first + vertexCount <= out.vertices.size();
    m_vertexCount += vertexCount;
    m_indexCount += indexCount;
    if (out.vertices.size() < m_vertexCount) {
        out.vertices.resize(m_vertexCount);
    }
    if (out.indices.size() < m_indexCount) {
        out.indices.resize(m_indexCount);
    }
    DrawVertex* to = out.vertices.data() + base;
    if (same && drawn.first != base) {
        std::copy_n(out.vertices.data() + drawn.first, vertexCount, to);
    } else if (!same) {
        // Only the two rows of the transform the window uses.
        const Vec4 row0{toWorld[0][0], toWorld[1][0], toWorld[2][0], toWorld[3][0]};
        const Vec4 row1{toWorld[0][1], toWorld[1][1], toWorld[2][1], toWorld[3][1]};
        for (const UIVertex& vertex : mesh.vertices()) {
            const Vec3& p = vertex.position;
            const float x = row0.x * p.x + row0.y * p.y + row0.z * p.z + row0.w;
            const float y = row1.x * p.x + row1.y * p.y + row1.z * p.z + row1.w;
            *to++ = {{x, m_screenHeight - y}, vertex.color, {vertex.uv.x, vertex.uv.y}};
        }
    }
    // Indices count from the list's first vertex: the same when both the graphic's first
    // vertex and its first index are where they were.
    if (!same || drawn.first != base || drawn.firstIndex != firstIndex) {
        int* index = out.indices.data() + firstIndex;
        for (const int i : mesh.indices()) {
            *index++ = static_cast<int>(base) + i;
        }
    }
    if (!m_whole) {
        graphic.m_drawn = {m_build, graphic.rect().worldStamp(), graphic.meshVersion(), base,
                           firstIndex};
    }
}

void CanvasRenderer::Append(Graphic& graphic, const glm::mat4& toWorld, TextureHandle texture,
                            const Clip& clip) {
    const MeshBuilder& mesh = graphic.mesh();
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
    const int firstIndex = static_cast<int>(m_indexCount);
    const int count = static_cast<int>(mesh.indices().size());
    Place(graphic, toWorld);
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
