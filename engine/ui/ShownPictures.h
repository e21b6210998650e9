// Names to the renderer the pictures the shown screens hold, so that it keeps them whether a
// frame draws them or not, and lets go of the pictures of screens no longer shown. A screen is
// a child of an active canvas, shown while it is active; it holds the picture of every graphic
// below it, shown or hidden (a part waiting for its moment: a lift's light and shadow, a
// picture dealt later), except below a mask: a scroll view's content comes and goes as it
// scrolls, and the renderer keeps it while frames draw it. The renderer is also told when the
// shown screens changed (one shown, one gone), which is when it lets go of what the frames no
// longer draw, hidden parts included. The engine calls Update after each
// build of a frame; the pictures are gathered again only when the tree changed
// (Activity::treeChanges), so a still or moving screen costs nothing, and the list keeps its
// storage, so gathering allocates nothing once it has held as many pictures. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/backend/Renderer.h"

namespace engine {

class World;
class SceneObject;
class Canvas;

class ShownPictures {
public:
    // Hands the renderer the shown screens' pictures (Renderer::HoldPictures) when the tree
    // changed since the last call; returns whether it did.
    bool Update(World& world, Renderer& renderer);
    // The pictures handed over last, valid until the tree changes.
    const std::vector<const Sprite*>& pictures() const { return m_pictures; }

private:
    void Gather(const SceneObject& object);

    std::vector<Canvas*> m_canvases;
    std::vector<const Sprite*> m_pictures;
    std::vector<const SceneObject*> m_screens;
    std::vector<const SceneObject*> m_screensBefore;
    std::uint64_t m_treeChanges = 0;
    bool m_given = false;
};

}  // namespace engine
