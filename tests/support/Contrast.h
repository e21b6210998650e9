// How a colour on screen reads against another, for pixel tests of what a child must tell
// apart: the relative luminance of an 8-bit sRGB colour (0..1) and the contrast ratio of two
// luminances (1 to 21), by the usual web accessibility formulas; and a device's screen at half
// its pixels, for pixel tests over many boards that need the shape and not the detail.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/backend/Screen.h"
#include "engine/ui/MeshBuilder.h"

namespace test {

inline double Luminance(engine::Color32 c) {
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            table[static_cast<std::size_t>(i)] =
                v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[c.r] + 0.7152 * linear[c.g] + 0.0722 * linear[c.b];
}

inline double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline engine::Screen HalfSize(engine::Screen screen) {
    screen.width /= 2;
    screen.height /= 2;
    screen.safeArea = {screen.safeArea.x / 2, screen.safeArea.y / 2, screen.safeArea.width / 2,
                       screen.safeArea.height / 2};
    return screen;
}

}  // namespace test
