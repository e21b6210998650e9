// Turns the canvases of the world into one frame's draw list: cleared with the camera's
// background colour, canvases in sort order, the active graphics of each in hierarchy order
// (later ones on top), consecutive graphics with the same texture and clip in one batch; a
// graphic whose meshBounds a mask clips away wholly is skipped before it asks for its texture. It
// keeps its storage between frames, so building a steady frame allocates nothing.
#pragma once

#include "engine/ui/Clip.h"

#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class SceneObject;
class Canvas;

class CanvasRenderer {
public:
    // Returns whether the frame shows anything of the scene: a camera's background or a
    // graphic (the boot scene, with neither, has nothing to show).
    bool Build(World& world, Renderer& renderer, int screenHeight, DrawList& out);

private:
    void Append(const glm::mat4& toWorld, const class MeshBuilder& mesh, TextureHandle texture,
                const Clip& clip);

    std::vector<Canvas*> m_canvases;
    Renderer* m_renderer = nullptr;
    DrawList* m_out = nullptr;
    float m_screenHeight = 0;
};

}  // namespace engine
