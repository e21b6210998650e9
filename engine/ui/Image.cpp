/*
 * Fits the quad to the picture the renderer reports. PrepareTexture stores the picture's size and
 * border, which drawnRect and meshBounds read, so it has to run before the mesh is filled, or the
 * quad keeps the earlier shape.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

TextureHandle Image::PrepareTexture(Renderer& renderer, float pixelsPerUnit) {
    if (!m_sprite) {
        return {};
    }
    const Vec2 size = drawnRect().size() * pixelsPerUnit;
    const glm::ivec2 pixels{static_cast<int>(std::ceil(std::fabs(size.x))),
                            static_cast<int>(std::ceil(std::fabs(size.y)))};
    const TextureInfo info = renderer.Picture(m_sprite, pixels);
    const glm::ivec2 pictureSize = info.size - 2 * info.padding;
    if (pictureSize != m_pictureSize || info.padding != m_padding) {
        // A stretched picture covers the rectangle whatever its pixel size, so only a new border
        // forces a refill.
        const bool reshaped = m_preserveAspect || info.padding != m_padding;
        m_pictureSize = pictureSize;
        m_padding = info.padding;
        if (reshaped) {
            SetVerticesDirty();
        }
    }
    return info.handle;
}

Rect Image::drawnRect() const {
    const Rect r = rect().rect();
    // The picture size is 0 until a texture was reported; these checks also keep zero out of the
    // divisions below.
    if (!m_preserveAspect || m_pictureSize.x <= 0 || m_pictureSize.y <= 0 || r.height <= 0) {
        return r;
    }
    const float pictureAspect =
        static_cast<float>(m_pictureSize.x) / static_cast<float>(m_pictureSize.y);
    // A square picture in a 200 by 100 rectangle: 2 > 1, so it is drawn 100 wide and starts 50 in.
    if (r.width / r.height > pictureAspect) {
        const float width = r.height * pictureAspect;
        return {r.x + (r.width - width) * 0.5f, r.y, width, r.height};
    }
    const float height = r.width / pictureAspect;
    return {r.x, r.y + (r.height - height) * 0.5f, r.width, height};
}

std::optional<Rect> Image::meshBounds() const {
    Rect r = drawnRect();
    if (m_padding > 0 && m_pictureSize.x > 0) {
        // The texture's border lies around the picture's box, at the picture's own scale.
        const float border = r.width * static_cast<float>(m_padding) / m_pictureSize.x;
        // A picture 50 pixels wide drawn 100 units wide turns a border of 5 pixels into 10 units.
        r = {r.x - border, r.y - border, r.width + 2 * border, r.height + 2 * border};
    }
    return r;
}

void Image::OnPopulateMesh(MeshBuilder& builder) {
    builder.Clear();
    FillQuad(builder, *meshBounds(), Rect{0, 0, 1, 1});
}

}  // namespace engine
