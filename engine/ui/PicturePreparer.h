// Gets the pictures of a screen ready at the size they will appear, off the main thread where
// the renderer can, so that the screen's first frames do not rasterise a hundred pictures at
// once. Put it on the screen itself: it asks only while the screen is shown, so a hidden
// screen's pictures take no memory. Whoever fills it (the screen, when it is shown) adds each
// picture with its size in canvas units and calls Prepare; it asks again whenever the canvas's
// scale grows (a bigger window). The renderer takes the pictures in the order they were added,
// so add first what is seen first.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Sprite.h"

namespace engine {

class PicturePreparer : public Component {
public:
    struct Picture {
        Sprite sprite;
        Vec2 size{0, 0};  // in canvas units
    };

    void Clear();
    void Add(Sprite sprite, Vec2 units);
    const std::vector<Picture>& pictures() const { return m_pictures; }
    // Asks for every picture at its size in pixels, unless it was asked at this scale already.
    void Prepare();

protected:
    void OnUpdate() override { Prepare(); }

private:
    std::vector<Picture> m_pictures;
    float m_preparedScale = 0;
};

}  // namespace engine
