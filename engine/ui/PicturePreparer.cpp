#include "engine/ui/PicturePreparer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void PicturePreparer::OnUpdate() {
    const glm::mat4 toWorld = rect().localToWorldMatrix();
    const float scale = std::sqrt(toWorld[0][0] * toWorld[0][0] + toWorld[0][1] * toWorld[0][1]);
    if (scale <= m_preparedScale * 1.001f || !Engine::HasCurrent()) {
        return;
    }
    m_preparedScale = scale;
    const glm::ivec2 pixels{static_cast<int>(std::ceil(m_size.x * scale)),
                            static_cast<int>(std::ceil(m_size.y * scale))};
    for (const Sprite& picture : m_pictures) {
        Engine::Current().PreparePicture(picture, pixels);
    }
}

}  // namespace engine
