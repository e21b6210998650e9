// Draw lists made by hand, for tests of what a renderer draws.
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/backend/Renderer.h"

namespace test {

// A translucent orange ball, a picture small enough to rasterise in any test.
constexpr const char* BallSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)"
    R"(<circle cx="8" cy="8" r="7" fill="#f0a020" opacity="0.8"/></svg>)";

// A quad from (x0, y0) to (x1, y1) in pixels, y downwards, uv 0..1 over it, top-left corner
// first as the engine emits its quads, in a batch of its own.
inline void AddQuad(engine::DrawList& list, float x0, float y0, float x1, float y1,
                    engine::TextureHandle texture = {}, engine::Color32 color = {}) {
    const int base = static_cast<int>(list.vertices.size());
    const int first = static_cast<int>(list.indices.size());
    list.vertices.push_back({{x0, y0}, color, {0, 0}});
    list.vertices.push_back({{x1, y0}, color, {1, 0}});
    list.vertices.push_back({{x1, y1}, color, {1, 1}});
    list.vertices.push_back({{x0, y1}, color, {0, 1}});
    for (const int i : {0, 1, 2, 2, 3, 0}) {
        list.indices.push_back(base + i);
    }
    list.batches.push_back({texture, first, 6, false, {0, 0, 0, 0}});
}

// A soft round spot of shaded triangles, `colour` at its centre fading out at `radius`: a fan
// of `triangles` around (x, y), in a batch of its own.
inline void AddSoftSpot(engine::DrawList& list, float x, float y, float radius,
                        engine::Color32 colour, int triangles = 24) {
    const int base = static_cast<int>(list.vertices.size());
    const int first = static_cast<int>(list.indices.size());
    list.vertices.push_back({{x, y}, colour, {0, 0}});
    engine::Color32 edge = colour;
    edge.a = 0;
    for (int i = 0; i < triangles; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(triangles);
        list.vertices.push_back(
            {{x + radius * std::cos(angle), y + radius * 0.6f * std::sin(angle)}, edge, {0, 0}});
    }
    for (int i = 0; i < triangles; ++i) {
        list.indices.push_back(base);
        list.indices.push_back(base + 1 + i);
        list.indices.push_back(base + 1 + (i + 1) % triangles);
    }
    list.batches.push_back({{}, first, 3 * triangles, false, {0, 0, 0, 0}});
}

// The region of the rectangles, added in order.
inline engine::Region RegionOf(const std::vector<glm::ivec4>& rects) {
    engine::Region region;
    for (const glm::ivec4& rect : rects) {
        region.Add(rect);
    }
    return region;
}

// Whether every rectangle of `inner` lies within one of `outer`'s.
inline bool Covers(const engine::Region& outer, const engine::Region& inner) {
    return std::all_of(inner.rects().begin(), inner.rects().end(), [&](const glm::ivec4& r) {
        return std::any_of(outer.rects().begin(), outer.rects().end(), [&](const glm::ivec4& o) {
            return o.x <= r.x && o.y <= r.y && o.x + o.z >= r.x + r.z && o.y + o.w >= r.y + r.w;
        });
    });
}

}  // namespace test

namespace engine {

// Regions in test messages as their rectangles.
inline void PrintTo(const Region& region, std::ostream* out) {
    *out << "{";
    for (const glm::ivec4& r : region.rects()) {
        *out << " (" << r.x << ", " << r.y << ", " << r.z << " x " << r.w << ")";
    }
    *out << " }";
}

}  // namespace engine
