// How a colour on screen reads against another, for pixel tests of what a child must tell
// apart: the relative luminance of an 8-bit sRGB colour (0..1) and the contrast ratio of two
// luminances (1 to 21), by the usual web accessibility formulas; and a device's screen at half
// its pixels, for pixel tests over many boards that need the shape and not the detail; and how
// the edge of something drawn over a scene reads against that scene.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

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

// The edge of what was drawn over a scene: pixels that changed, two steps in from the unchanged
// scene (the first step is the soft rim, partly covering), skipping where the scene itself is
// dark (a silhouette or a lock the drawing passes over is not what it must read against).
struct EdgeContrast {
    int edge = 0;
    // Edge pixels under 3:1 against the scene under them.
    int weak = 0;
};

inline EdgeContrast MeasureEdge(const std::vector<engine::Color32>& scene,
                                const std::vector<engine::Color32>& shown, int width, int height) {
    const auto at = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    const auto changed = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return false;
        }
        const engine::Color32 a = scene[at(x, y)];
        const engine::Color32 b = shown[at(x, y)];
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 6;
    };
    const auto nearUnchanged = [&](int x, int y, int reach) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (!changed(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    EdgeContrast result;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!changed(x, y) || nearUnchanged(x, y, 1) || !nearUnchanged(x, y, 2)) {
                continue;
            }
            const double under = Luminance(scene[at(x, y)]);
            if (under < 0.3) {
                continue;
            }
            ++result.edge;
            if (Contrast(under, Luminance(shown[at(x, y)])) < 3.0) {
                ++result.weak;
            }
        }
    }
    return result;
}

}  // namespace test
