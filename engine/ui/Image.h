// A picture drawn over its element's rectangle, multiplied by its tint colour. With
// preserveAspect the picture keeps its shape and is centred in the rectangle.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    const Sprite& sprite() const { return m_sprite; }
    void setSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool value) { m_preserveAspect = value; }

private:
    Sprite m_sprite;
    bool m_preserveAspect = false;
};

}  // namespace engine
