// Presents only the changed part of a GL window on X, for a GL whose back buffer keeps its
// pixels when presented (Mesa's software rasterisers, which copy the back buffer out to the
// window). A whole-window present sends every pixel of the window to the X server each frame;
// a dragged picture changes a few hundred pixels square of it, so the copy of the rest is
// wasted work in the game and in the server, and it delays the frame's pixels. Mesa's
// glXCopySubBufferMESA copies one rectangle of the back buffer to the window and leaves the
// back buffer as it was, which is what the next partly redrawn frame draws on.
//
// Make it once the window's GL renderer exists, on the thread that draws; Make gives nothing
// where the window is not on X, draws through EGL, or its GLX lacks the copy (the whole
// present is used then).
// Present flushes the renderer's queued drawing first. The window must outlive it.
#pragma once

#include <glm/vec4.hpp>

#include <memory>

struct SDL_Renderer;
struct SDL_Window;

namespace sdl {

class GlRegionPresent {
public:
    static std::unique_ptr<GlRegionPresent> Make(SDL_Window& window);

    // Copies `region` (x, y, width, height in the drawable's pixels, from its top left) of the
    // back buffer to the window; false when nothing was copied (an empty region).
    bool Present(SDL_Renderer& renderer, const glm::ivec4& region) const;

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);

    GlRegionPresent(void* display, unsigned long drawable, CopySubBuffer copy);

    // The X display and the window's X window, SDL's for the window's life.
    void* m_display;
    unsigned long m_drawable;
    CopySubBuffer m_copy;
};

}  // namespace sdl
