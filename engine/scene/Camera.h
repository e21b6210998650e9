// The scene's camera. Its background colour is the colour every frame is cleared with, and so
// what shows behind the canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

class Camera : public Component {
public:
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color) {
        if (color != m_backgroundColor) {
            m_backgroundColor = color;
            MarkChanged();
        }
    }

private:
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace engine
