/*
 * Converts y-up world corners and points to y-down window pixels by subtracting y from the screen
 * height.
 */
#include "app/ScreenGeometry.h"

#include <algorithm>

namespace ScreenGeometry {

engine::Rect WindowRect(const engine::SceneObject& object, int screenHeight) {
    engine::Vec3 corners[4];
    object.rect().GetWorldCorners(corners);
    // Starting from a real corner, not from zero, keeps the origin out of the bounds.
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const engine::Vec3& corner : corners) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    // The highest world y becomes the top: at height 600, corners from y 100 to 150 give y 450,
    // height 50.
    return {xMin, static_cast<float>(screenHeight) - yMax, xMax - xMin, yMax - yMin};
}

engine::Vec2 WindowCenter(const engine::SceneObject& object, int screenHeight) {
    return WindowRect(object, screenHeight).center();
}

engine::Vec2 ToWindow(engine::Vec2 world, int screenHeight) {
    return {world.x, static_cast<float>(screenHeight) - world.y};
}

}  // namespace ScreenGeometry
