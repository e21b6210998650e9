// A line of text drawn on the canvas: the renderer rasterises it in white at the size it
// appears on screen (fontSize canvas units times the canvas scale, so it stays sharp on any
// screen) and the graphic's colour tints it. The text's extent is placed in the element's
// rectangle by the alignment; a text longer than the rectangle overflows it. The texture is
// asked for in every frame's PrepareTexture; the renderer keeps it cached.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Alignment {
        UPPER_LEFT,
        UPPER_CENTER,
        UPPER_RIGHT,
        MIDDLE_LEFT,
        MIDDLE_CENTER,
        MIDDLE_RIGHT,
        LOWER_LEFT,
        LOWER_CENTER,
        LOWER_RIGHT,
    };

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    // The height of the font in canvas units.
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size);
    bool bold() const { return m_bold; }
    void setBold(bool value);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);

    TextureHandle PrepareTexture(Renderer& renderer, float pixelsPerUnit) override;
    // The rectangle the text covers in local space, as of the last frame drawn (empty before).
    Rect drawnRect() const;

protected:
    void OnPopulateMesh(MeshBuilder& builder) override;

private:
    std::string m_text;
    float m_fontSize = 32;
    bool m_bold = false;
    Alignment m_alignment = Alignment::MIDDLE_CENTER;
    // The texture's size and the scale it was made for, which place the quad.
    glm::ivec2 m_textureSize{0, 0};
    float m_pixelsPerUnit = 0;
};

}  // namespace engine
