/*
 * Derives new rectangles and corner points from a given one. Set and Add build the results, and
 * the narrower replacing and offsetting functions forward to them, so a change in either reaches
 * all its wrappers. The corner functions only read the rectangle.
 */
#include "utility/RectExtension.h"

namespace Utility {

// ---- Replacing components -------------------------------------------------------------------

engine::Rect RectExtension::Set(engine::Rect rect, std::optional<float> x, std::optional<float> y,
                                std::optional<float> w, std::optional<float> h) {
    // Only an absent argument keeps the old component; an explicit 0 replaces it. Set on (1, 2, 3,
    // 4) with x absent and y 0 gives (1, 0, 3, 4).
    return {x.value_or(rect.x), y.value_or(rect.y), w.value_or(rect.width),
            h.value_or(rect.height)};
}

engine::Rect RectExtension::SetXY(engine::Rect rect, float x, float y) {
    return Set(rect, x, y);
}

engine::Rect RectExtension::SetXY(engine::Rect rect, engine::Vec2 xy) {
    return Set(rect, xy.x, xy.y);
}

engine::Rect RectExtension::SetX(engine::Rect rect, float x) {
    return Set(rect, x);
}

engine::Rect RectExtension::SetY(engine::Rect rect, float y) {
    // The empty braces hold the place of x as an absent value; a 0 there would move the rectangle
    // to x = 0.
    return Set(rect, {}, y);
}

engine::Rect RectExtension::SetWH(engine::Rect rect, float w, float h) {
    return Set(rect, {}, {}, w, h);
}

engine::Rect RectExtension::SetWH(engine::Rect rect, engine::Vec2 wh) {
    return Set(rect, {}, {}, wh.x, wh.y);
}

engine::Rect RectExtension::SetW(engine::Rect rect, float w) {
    return Set(rect, {}, {}, w);
}

engine::Rect RectExtension::SetH(engine::Rect rect, float h) {
    return Set(rect, {}, {}, {}, h);
}

// ---- Offsetting components ------------------------------------------------------------------

engine::Rect RectExtension::Add(engine::Rect rect, float x, float y, float w, float h) {
    // Size grows or shrinks from the lower-left corner, so an even inset must shift the corner
    // too: insetting (10, 10, 40, 20) by 5 takes offsets 5, 5, -10, -10 and gives (15, 15, 30,
    // 10).
    return {rect.x + x, rect.y + y, rect.width + w, rect.height + h};
}

engine::Rect RectExtension::AddXY(engine::Rect rect, float x, float y) {
    return Add(rect, x, y, 0, 0);
}

engine::Rect RectExtension::AddXY(engine::Rect rect, engine::Vec2 xy) {
    return Add(rect, xy.x, xy.y, 0, 0);
}

engine::Rect RectExtension::AddX(engine::Rect rect, float x) {
    // Here 0 means unchanged, unlike in Set, where a component is left alone by omitting it.
    return Add(rect, x, 0, 0, 0);
}

engine::Rect RectExtension::AddY(engine::Rect rect, float y) {
    return Add(rect, 0, y, 0, 0);
}

// ---- Corners --------------------------------------------------------------------------------

engine::Vec2 RectExtension::BottomLeft(engine::Rect rect) {
    return {rect.x, rect.y};
}

engine::Vec2 RectExtension::BottomRight(engine::Rect rect) {
    return {rect.xMax(), rect.y};
}

// With y pointing up, the top edge is the larger y; in a y-down space this would be the
// bottom-left corner.
engine::Vec2 RectExtension::TopLeft(engine::Rect rect) {
    return {rect.x, rect.yMax()};
}

engine::Vec2 RectExtension::TopRight(engine::Rect rect) {
    return {rect.xMax(), rect.yMax()};
}

}  // namespace Utility
