// Turns the canvases of the world into one frame's draw list: cleared with the camera's
// background colour, canvases in sort order, the active graphics of each in hierarchy order
// (later ones on top), consecutive graphics with the same texture and clip in one batch; a
// graphic whose meshBounds a mask clips away wholly is skipped before it asks for its texture. It
// keeps its storage between frames, so building a steady frame allocates nothing.
//
// Most of a screen stands still while something on it moves (a button breathing, a picture
// dragged): a graphic whose mesh and place on screen are as in the last build keeps its window
// vertices and indices from that build, left in the list, rather than having them worked out
// again. The list is the same as a whole build gives; every graphic still asks for its
// texture, so the renderer sees what the frame draws. Build the same `out` list each time for
// that (the engine's), and leave it as the build left it; another list is built whole.
#pragma once

#include "engine/ui/Clip.h"

#include <cstdint>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class SceneObject;
class Canvas;
class Graphic;

class CanvasRenderer {
public:
    // Returns whether the frame shows anything of the scene: a camera's background or a
    // graphic (the boot scene, with neither, has nothing to show).
    bool Build(World& world, Renderer& renderer, int screenHeight, DrawList& out);
    // The same list worked out afresh, every matrix and vertex, using and keeping nothing of
    // earlier builds: what Build must give (the tests compare them over play).
    bool BuildWhole(World& world, Renderer& renderer, int screenHeight, DrawList& out);

private:
    bool BuildList(World& world, Renderer& renderer, int screenHeight, DrawList& out, bool whole);
    void Append(Graphic& graphic, const glm::mat4& toWorld, TextureHandle texture,
                const Clip& clip);
    // Puts the graphic's vertices and indices next in the list. Those of a graphic whose mesh
    // and place on screen are as in the last build are left where they are, or moved down
    // when what came before them shrank; the others are worked out from the mesh.
    void Place(Graphic& graphic, const glm::mat4& toWorld);

    std::vector<Canvas*> m_canvases;
    std::size_t m_vertexCount = 0;  // written by the build in progress
    std::size_t m_indexCount = 0;
    const DrawList* m_lastOut = nullptr;
    std::uint64_t m_lastBuild = 0;  // 0: nothing to keep
    float m_lastScreenHeight = 0;
    std::uint64_t m_build = 0;
    bool m_whole = false;  // the build in progress is a whole one
    Renderer* m_renderer = nullptr;
    DrawList* m_out = nullptr;
    float m_screenHeight = 0;
};

}  // namespace engine
