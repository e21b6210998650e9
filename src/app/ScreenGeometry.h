// Where a UI element appears in the window: its rectangle's world corners (world space is
// screen pixels, y up) as an axis-aligned rectangle in window pixels with y downwards, the way
// a mouse or an outside test driver sees it.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/SceneObject.h"

namespace ScreenGeometry {

// x, y (top-left), width, height in window pixels.
engine::Rect WindowRect(const engine::SceneObject& object, int screenHeight);
engine::Vec2 WindowCenter(const engine::SceneObject& object, int screenHeight);
// A world position (y up) in window pixels (y down).
engine::Vec2 ToWindow(engine::Vec2 world, int screenHeight);

}  // namespace ScreenGeometry
