// The part of the window that differs between two frames' draw lists, so that a backend whose
// pixels persist between frames redraws only there: the old and new bounds of every triangle
// that moved or changed colour or picture, widened by a pixel or two for filtering. A frame
// laid out differently (other batches, another vertex count, another background) changes
// everywhere, and so does one whose changes cover most of the window.
#pragma once

#include <optional>

#include "engine/backend/Renderer.h"

namespace engine {

// x, y, width, height in window pixels (y downwards), within `size`; nothing when the whole
// window is to be drawn.
std::optional<glm::ivec4> ChangedRegion(const DrawList& before, const DrawList& after,
                                        glm::ivec2 size);

}  // namespace engine
