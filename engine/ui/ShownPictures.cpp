/*
 * Collects the pictures under the active children of the canvases and hands them to the renderer,
 * but only when the tree's change counter has moved. Gather walks each screen depth first and adds
 * a picture once per graphic that has one.
 */
#include "engine/ui/ShownPictures.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool ShownPictures::Update(World& world, Renderer& renderer) {
    const std::uint64_t changes = world.activity().treeChanges();
    // The flag makes the first call go through even if the counter still equals its initial zero.
    if (m_given && changes == m_treeChanges) {
        return false;
    }
    m_given = true;
    m_treeChanges = changes;
    m_pictures.clear();
    // Swapping keeps the last screens for the comparison below and reuses both buffers.
    m_screensBefore.swap(m_screens);
    m_screens.clear();
    Canvas::CollectInDrawOrder(world, m_canvases);
    for (const Canvas* canvas : m_canvases) {
        for (const SceneObject* screen : canvas->object().children()) {
            if (screen->activeSelf() && !screen->destroyed()) {
                m_screens.push_back(screen);
                Gather(*screen);
            }
        }
    }
    renderer.HoldPictures(m_pictures, m_screens != m_screensBefore);
    return true;
}

void ShownPictures::Gather(const SceneObject& object) {
    // The kinds are told by the marks the canvas walk reads (Component::walkRole).
    for (const auto& component : object.components()) {
        if (component->walkRole() == Component::WalkRole::MASK) {
            // Leaves out the children as well as the components listed after the mask.
            return;
        }
        if (component->walkRole() == Component::WalkRole::GRAPHIC) {
            if (const Sprite* picture = static_cast<const Graphic&>(*component).picture()) {
                m_pictures.push_back(picture);
            }
        }
    }
    for (const SceneObject* child : object.children()) {
        if (!child->destroyed()) {
            Gather(*child);
        }
    }
}

}  // namespace engine
