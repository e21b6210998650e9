/*
 * Collects pictures and asks the engine for them again only when the scale grows; Add and Clear
 * reset the stored scale, so the next Prepare asks for the whole list.
 */
#include "engine/ui/PicturePreparer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

void PicturePreparer::Clear() {
    m_pictures.Clear();
    m_preparedScale = 0;
}

void PicturePreparer::Add(const Sprite& sprite, Vec2 units) {
    Picture& picture = m_pictures.Add();
    picture.sprite = sprite;
    picture.size = units;
    m_preparedScale = 0;
}

void PicturePreparer::Prepare() {
    const glm::mat4 toWorld = rect().localToWorldMatrix();
    // The length of the matrix's first column is the x scale even when the element is rotated.
    const float scale = std::sqrt(toWorld[0][0] * toWorld[0][0] + toWorld[0][1] * toWorld[0][1]);
    // Without a current engine the scale is not stored, so a later call tries again.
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
