#include "engine/ui/PicturePreparer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void PicturePreparer::Clear() {
    m_pictures.clear();
    m_preparedScale = 0;
}

void PicturePreparer::Add(Sprite sprite, Vec2 units) {
    m_pictures.push_back({std::move(sprite), units});
    m_preparedScale = 0;
}

void PicturePreparer::Prepare() {
    const glm::mat4 toWorld = rect().localToWorldMatrix();
    const float scale = std::sqrt(toWorld[0][0] * toWorld[0][0] + toWorld[0][1] * toWorld[0][1]);
    if (scale <= m_preparedScale * 1.001f || !Engine::HasCurrent()) {
        return;
    }
    m_preparedScale = scale;
    for (const Picture& picture : m_pictures) {
        const glm::ivec2 pixels{static_cast<int>(std::ceil(picture.size.x * scale)),
                                static_cast<int>(std::ceil(picture.size.y * scale))};
        Engine::Current().PreparePicture(picture.sprite, pixels);
    }
}

}  // namespace engine
