#include "engine/ui/PicturePreparer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void PicturePreparer::Clear() {
    m_count = 0;
    m_preparedScale = 0;
}

void PicturePreparer::Add(const Sprite& sprite, Vec2 units) {
    if (m_count == m_pictures.size()) {
        m_pictures.emplace_back();
    }
    Picture& picture = m_pictures[m_count++];
    picture.sprite = sprite;
    picture.size = units;
    m_preparedScale = 0;
}

void PicturePreparer::Prepare() {
    const glm::mat4 toWorld = rect().localToWorldMatrix();
    const float scale = std::sqrt(toWorld[0][0] * toWorld[0][0] + toWorld[0][1] * toWorld[0][1]);
    if (scale <= m_preparedScale * 1.001f || !Engine::HasCurrent()) {
        return;
    }
    m_preparedScale = scale;
    for (const Picture& picture : pictures()) {
        const glm::ivec2 pixels{static_cast<int>(std::ceil(picture.size.x * scale)),
                                static_cast<int>(std::ceil(picture.size.y * scale))};
        Engine::Current().PreparePicture(picture.sprite, pixels);
    }
}

}  // namespace engine
