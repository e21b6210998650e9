// Copies of a rectangle with some components replaced or offset, and its corners. Rectangles are
// y-up: (x, y) is the lower-left corner. Every function takes the rectangle by value and returns
// a new one. Replacing x or y moves the rectangle and keeps its size; replacing the width or
// height keeps the lower-left corner.
#pragma once

#include <optional>

#include "engine/core/Geometry.h"

namespace Utility {

class RectExtension {
public:
    RectExtension() = delete;

    // ---- Replacing components (an absent component keeps the rectangle's own)
    static engine::Rect Set(engine::Rect rect, std::optional<float> x = {},
                            std::optional<float> y = {}, std::optional<float> w = {},
                            std::optional<float> h = {});
    static engine::Rect SetXY(engine::Rect rect, float x, float y);
    static engine::Rect SetXY(engine::Rect rect, engine::Vec2 xy);
    static engine::Rect SetX(engine::Rect rect, float x);
    static engine::Rect SetY(engine::Rect rect, float y);
    static engine::Rect SetWH(engine::Rect rect, float w, float h);
    static engine::Rect SetWH(engine::Rect rect, engine::Vec2 wh);
    static engine::Rect SetW(engine::Rect rect, float w);
    static engine::Rect SetH(engine::Rect rect, float h);

    // ---- Offsetting components
    static engine::Rect Add(engine::Rect rect, float x, float y, float w, float h);
    static engine::Rect AddXY(engine::Rect rect, float x, float y);
    static engine::Rect AddXY(engine::Rect rect, engine::Vec2 xy);
    static engine::Rect AddX(engine::Rect rect, float x);
    static engine::Rect AddY(engine::Rect rect, float y);

    // ---- Corners
    static engine::Vec2 BottomLeft(engine::Rect rect);
    static engine::Vec2 BottomRight(engine::Rect rect);
    static engine::Vec2 TopLeft(engine::Rect rect);
    static engine::Vec2 TopRight(engine::Rect rect);
};

}  // namespace Utility
