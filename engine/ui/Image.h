// A picture drawn over its element's rectangle, multiplied by its tint colour. With
// preserveAspect the picture keeps its shape, as large as fits and centred in the rectangle.
// Vector pictures are rasterised at the size they appear on screen. A sprite's effect that
// reaches beyond the picture (a shadow's blur) is drawn around the picture's box, so a
// picture's shadow on an element of the picture's rectangle lines up with the picture.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    const Sprite& sprite() const { return m_sprite; }
    void setSprite(Sprite sprite) {
        if (!(sprite == m_sprite)) {
            m_sprite = std::move(sprite);
            SetVerticesDirty();
            MarkTreeChanged();
        }
    }
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool value) {
        m_preserveAspect = value;
        SetVerticesDirty();
    }

    TextureHandle PrepareTexture(Renderer& renderer, float pixelsPerUnit) override;
    // With a picture set; without one the image is a flat fill in its tint.
    bool needsTexture() const override { return static_cast<bool>(m_sprite); }
    // The rectangle the picture covers in local space (smaller than the element's rectangle
    // when the aspect is preserved and the shapes differ); a padded effect draws beyond it.
    Rect drawnRect() const;
    // The drawn rectangle with the texture's border around it.
    std::optional<Rect> meshBounds() const override;
    const Sprite* picture() const override { return m_sprite ? &m_sprite : nullptr; }

protected:
    void OnPopulateMesh(MeshBuilder& builder) override;

private:
    Sprite m_sprite;
    bool m_preserveAspect = false;
    glm::ivec2 m_pictureSize{0, 0};  // the picture's own box in the texture
    int m_padding = 0;               // the texture's border around that box
};

}  // namespace engine
