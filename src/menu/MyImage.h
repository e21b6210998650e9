// The map's marker: a positioned element with one image whose colour is the level's colour.
// The map menu moves it onto a level's dot, recolours it and scales it to cover the screen.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "utility/GameElement.h"

class MyImage : public GameElement {
public:
    engine::Color color() const;
    void setColor(engine::Color value);

    // ---- Scene fields
    void setImage(engine::Image& image) { m_image = image; }
    engine::Image* image() const { return m_image.get(); }

private:
    engine::Ref<engine::Image> m_image;
};
