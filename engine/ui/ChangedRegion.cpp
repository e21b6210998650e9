#include "engine/ui/ChangedRegion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Past this share of the window, one full redraw costs less than clipping.
constexpr float MostOfTheWindow = 0.5f;
// Filtering reaches a pixel beyond a triangle's edge.
constexpr int Margin = 2;

struct Bounds {
    Vec2 min{INFINITY, INFINITY};
    Vec2 max{-INFINITY, -INFINITY};
    void Add(Vec2 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    bool empty() const { return min.x > max.x; }
};

}  // namespace

std::optional<glm::ivec4> ChangedRegion(const DrawList& before, const DrawList& after,
                                        glm::ivec2 size) {
    if (before.clearColor != after.clearColor || before.batches != after.batches ||
        before.vertices.size() != after.vertices.size() || before.indices != after.indices) {
        return std::nullopt;
    }
    Bounds changed;
    const auto& indices = after.indices;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = static_cast<std::size_t>(indices[i]);
        const auto b = static_cast<std::size_t>(indices[i + 1]);
        const auto c = static_cast<std::size_t>(indices[i + 2]);
        if (before.vertices[a] == after.vertices[a] && before.vertices[b] == after.vertices[b] &&
            before.vertices[c] == after.vertices[c]) {
            continue;
        }
        for (const std::size_t v : {a, b, c}) {
            changed.Add(before.vertices[v].position);
            changed.Add(after.vertices[v].position);
        }
    }
    if (changed.empty()) {
        return glm::ivec4{0, 0, 0, 0};
    }
    if (!std::isfinite(changed.min.x) || !std::isfinite(changed.min.y) ||
        !std::isfinite(changed.max.x) || !std::isfinite(changed.max.y)) {
        return std::nullopt;
    }
    // Far off the window is as good as its edge (and fits an int).
    const Vec2 low = glm::clamp(changed.min, Vec2(-1.0f), Vec2(size) + 1.0f);
    const Vec2 high = glm::clamp(changed.max, Vec2(-1.0f), Vec2(size) + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x)) - Margin);
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y)) - Margin);
    const int x1 = std::min(size.x, static_cast<int>(std::ceil(high.x)) + Margin);
    const int y1 = std::min(size.y, static_cast<int>(std::ceil(high.y)) + Margin);
    if (x1 <= x0 || y1 <= y0) {
        return glm::ivec4{0, 0, 0, 0};
    }
    const float share = static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0) /
                        (static_cast<float>(size.x) * static_cast<float>(size.y));
    if (share > MostOfTheWindow) {
        return std::nullopt;
    }
    return glm::ivec4{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
