// Gets the pictures of a screen that is not shown yet ready at the size they will appear, so
// that its first showing draws them at once (a collection of a hundred pictures would otherwise
// rasterise them all in its first frame). Put it on an active object of the canvas, with the
// pictures and their size in canvas units; on its first frame, and whenever the canvas's scale
// grows (a bigger window), it asks the engine to prepare each at that size in pixels.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Sprite.h"

namespace engine {

class PicturePreparer : public Component {
public:
    void setPictures(std::vector<Sprite> pictures) { m_pictures = std::move(pictures); }
    const std::vector<Sprite>& pictures() const { return m_pictures; }
    // The size the pictures will have on the canvas, in canvas units.
    void setSize(Vec2 units) { m_size = units; }

protected:
    void OnUpdate() override;

private:
    std::vector<Sprite> m_pictures;
    Vec2 m_size{0, 0};
    float m_preparedScale = 0;
};

}  // namespace engine
