// The part of the window that differs between two frames' draw lists, so that a backend whose
// pixels persist between frames redraws only there: for each batch that changed, the old and
// the new bounds of its triangles that moved or changed colour or picture (all of a batch
// whose picture was rasterised anew, a handle's new generation), widened by a pixel or two
// for filtering, as a short list of rectangles merged where they overlap or lie close (a
// lifted picture and the silhouette it matches across the window stay two). A frame laid out
// differently (a picture lifted to the top, a light added over it) has its batches matched in
// order with the last frame's, and changes where the unmatched ones were and are; one with
// another background, or with too many batches to match, changes everywhere, and so does one
// whose changes cover most of the window. A rectangle that lies under an
// opaque upright rectangle of flat colour drawn after every change (a panel over a screen
// whose looks go on beneath it) changes nothing: when all do, the region is empty. The first
// batches that are drawn exactly as before also tell a backend what it may keep drawn in a picture
// of its own (a still scene under a dragged picture) instead of drawing them again.
#pragma once

#include <optional>

#include "engine/backend/Region.h"
#include "engine/backend/Renderer.h"

namespace engine {

// In window pixels (y downwards), within `size`; nothing when the whole window is to be drawn.
std::optional<Region> ChangedRegion(const DrawList& before, const DrawList& after, glm::ivec2 size);

// How many of the first batches of `after` draw exactly what they drew in `before`: the same
// texture and clip, the same triangles in the same places and colours, over the same
// background. Batches further on may differ in any way, even in how many there are.
std::size_t UnchangedBatches(const DrawList& before, const DrawList& after);

}  // namespace engine
