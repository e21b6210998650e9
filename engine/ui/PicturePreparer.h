// Gets the pictures of a screen ready at the size they will appear, off the main thread where
// the renderer can, so that the screen's first frames do not rasterise a hundred pictures at
// once. Put it on the screen itself: it asks only while the screen is shown, so a hidden
// screen's pictures take no memory. Whoever fills it (the screen, when it is shown) adds each
// picture with its size in canvas units and calls Prepare; it asks again whenever the canvas's
// scale grows (a bigger window). The renderer takes the pictures in the order they were added,
// so add first what is seen first. Filling it again (each showing, each scroll) reuses the
// room of the pictures it held, their names' included, so it allocates nothing once it held as
// many.
#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/ReusedList.h"
#include "engine/ui/Sprite.h"

namespace engine {

class PicturePreparer : public Component {
public:
    struct Picture {
        Sprite sprite;
        Vec2 size{0, 0};  // in canvas units
    };

    void Clear();
    void Add(const Sprite& sprite, Vec2 units);
    std::span<const Picture> pictures() const { return m_pictures.entries(); }
    // Asks for every picture at its size in pixels, unless it was asked at this scale already.
    void Prepare();

protected:
    void OnUpdate() override { Prepare(); }

private:
    ReusedList<Picture> m_pictures;
    float m_preparedScale = 0;
};

}  // namespace engine
