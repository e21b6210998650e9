// Base of everything drawn on the canvas. A graphic fills a mesh in its own local space when
// it is out of date (its default fill is its rectangle as one quad in its tint colour), may
// draw that mesh with a texture, and can be hit by pointers (a raycast target). Tints
// multiply: a picture tinted (0, 0, 0, 0.8) is its dark silhouette.
//
// Each frame the canvas renderer calls PrepareTexture and then mesh() on every active graphic,
// in hierarchy order (but for graphics a mask clips away, see meshBounds); a graphic's mesh is
// filled again only after SetVerticesDirty. A hidden graphic keeps no mesh: its storage goes to the
// spares that the shown graphics fill from, and it is filled again when it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/backend/Renderer.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/ui/MeshBuilder.h"

namespace engine {

class Graphic : public Component {
public:
    Graphic() { setWalkRole(WalkRole::GRAPHIC); }

    Color color() const { return m_color; }
    void setColor(Color color) {
        if (color != m_color) {
            m_color = color;
            SetVerticesDirty();
        }
    }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool value) { m_raycastTarget = value; }

    // Also tells the frame loop that what is drawn changed.
    void SetVerticesDirty();
    bool verticesDirty() const { return m_verticesDirty; }

    // The mesh in local space, filled first if it is out of date.
    const MeshBuilder& mesh();
    // Counts the fills of the mesh, so that what was made of an earlier fill can tell it is old.
    std::uint32_t meshVersion() const { return m_meshVersion; }
    // Looks up the texture to draw with, `pixelsPerUnit` being the graphic's scale on screen;
    // an empty handle draws flat colour. A graphic whose mesh depends on the texture (a
    // picture's shape, a text's extent) marks itself out of date here.
    virtual TextureHandle PrepareTexture(Renderer& renderer, float pixelsPerUnit);
    // Whether the graphic is drawn only with a texture: a picture that is still being made
    // ready (or cannot be loaded) draws nothing rather than a flat box in its tint.
    virtual bool needsTexture() const { return false; }
    // The local rectangle the mesh stays within, for a graphic that knows it before it is
    // filled: the canvas walk skips a graphic that a mask clips away wholly, without asking
    // for its texture, so a scrolled list holds only the pictures near its visible part. None
    // (the default) for a graphic that may draw beyond its element (particles, a glow).
    virtual std::optional<Rect> meshBounds() const { return std::nullopt; }

protected:
    // The default fill: the element's rectangle as one quad in the tint colour, uv 0..1.
    virtual void OnPopulateMesh(MeshBuilder& builder);
    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override;
    void OnRectSizeChanged() override { SetVerticesDirty(); }
    // The default fill of a rectangle with uvs spanning `uv` (x, y, width, height).
    void FillQuad(MeshBuilder& builder, const Rect& rect, const Rect& uv) const;

private:
    friend class CanvasRenderer;

    MeshBuilder m_mesh;
    std::uint32_t m_meshVersion = 0;
    // Where the canvas renderer's last draw list has this graphic's vertices and indices, and
    // what they were made from: the renderer keeps them while neither the mesh nor the place
    // moved.
    struct DrawnVertices {
        std::uint64_t build = 0;
        std::uint64_t worldStamp = 0;
        std::uint32_t meshVersion = 0;
        std::size_t first = 0;
        std::size_t firstIndex = 0;
    };
    DrawnVertices m_drawn;
    Color m_color{1, 1, 1, 1};
    bool m_raycastTarget = true;
    bool m_verticesDirty = true;
};

}  // namespace engine
