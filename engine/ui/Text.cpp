/*
 * Draws a string as a single textured quad. The setters store a value and mark the mesh dirty only
 * when it differs. PrepareTexture fetches the texture and records its size and scale; drawnRect
 * works out the quad from those records, and OnPopulateMesh emits it.
 */
#include "engine/ui/Text.h"

#include <utility>

#include "engine/core/SceneObject.h"

namespace engine {

void Text::setText(std::string text) {
    if (text != m_text) {
        m_text = std::move(text);
        SetVerticesDirty();
    }
}

void Text::setFontSize(float size) {
    if (size != m_fontSize) {
        m_fontSize = size;
        SetVerticesDirty();
    }
}

void Text::setBold(bool value) {
    if (value != m_bold) {
        m_bold = value;
        SetVerticesDirty();
    }
}

void Text::setAlignment(Alignment alignment) {
    if (alignment != m_alignment) {
        m_alignment = alignment;
        SetVerticesDirty();
    }
}

TextureHandle Text::PrepareTexture(Renderer& renderer, float pixelsPerUnit) {
    TextureInfo info;
    if (!m_text.empty() && m_fontSize > 0 && pixelsPerUnit > 0) {
        info = renderer.Text(m_text, m_fontSize * pixelsPerUnit, m_bold);
    }
    // The quad's extent is texture size over scale, so a change of either one makes the mesh
    // stale.
    if (info.size != m_textureSize || pixelsPerUnit != m_pixelsPerUnit) {
        m_textureSize = info.size;
        m_pixelsPerUnit = pixelsPerUnit;
        SetVerticesDirty();
    }
    return info.handle;
}

Rect Text::drawnRect() const {
    if (m_text.empty() || m_pixelsPerUnit <= 0 || m_textureSize.x <= 0 || m_textureSize.y <= 0) {
        return {};
    }
    // Texture pixels back to canvas units: 300 x 60 pixels at 2 per unit cover 150 x 30.
    const Vec2 size = Vec2(m_textureSize) / m_pixelsPerUnit;
    const Rect r = rect().rect();
    // Relies on the enum listing rows of three from the top: LOWER_CENTER is 7, so column 1 and
    // row 2.
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    const float x = column == 0   ? r.x
                    : column == 1 ? r.x + (r.width - size.x) * 0.5f
                                  : r.xMax() - size.x;
    const float y = row == 0   ? r.yMax() - size.y
                    : row == 1 ? r.y + (r.height - size.y) * 0.5f
                               : r.y;
    return {x, y, size.x, size.y};
}

void Text::OnPopulateMesh(MeshBuilder& builder) {
    builder.Clear();
    const Rect quad = drawnRect();
    if (quad.width > 0 && quad.height > 0) {
        FillQuad(builder, quad, Rect{0, 0, 1, 1});
    }
}

}  // namespace engine
