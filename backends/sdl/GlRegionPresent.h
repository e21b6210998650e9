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

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/backend/Region.h"

struct SDL_Renderer;
struct SDL_Window;

namespace sdl {

class GlRegionPresent {
public:
    static std::unique_ptr<GlRegionPresent> Make(SDL_Window& window);

    // Copies `region` (in the drawable's pixels, from its top left) of the back buffer to the
    // window: each of its rectangles, or the one around them where that copies less (each copy
    // costs about as much as CopyPixels pixels more); false when nothing was copied.
    bool Present(SDL_Renderer& renderer, const engine::Region& region) const;

    // A copy flushes GL and sends the X server a request of its own.
    static constexpr std::int64_t CopyPixels = 128 * 128;
    // The rectangles to copy for `region` within a drawable of `size`, clipped to it.
    static engine::Region Copies(const engine::Region& region, glm::ivec2 size);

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
