// A part of the window as a short list of rectangles in window pixels (x, y, width, height, y
// downwards): what a frame changed, for a backend to redraw and present there alone. A
// dragged picture and a silhouette across the window that changes with it are two small
// rectangles, not the big one around both. Rectangles added are merged where they overlap
// or lie close (their union costs little more than the two), so that the ones kept never
// overlap; past MaxRects the pair whose union adds least is merged. A value type that never
// allocates: it is made for every drawn frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <glm/vec4.hpp>

namespace engine {

class Region {
public:
    static constexpr std::size_t MaxRects = 8;
    // Two rectangles whose union covers at most this many pixels beyond theirs are one: a
    // rectangle more costs a backend about as much as drawing that many pixels.
    static constexpr std::int64_t CloseArea = 64 * 64;

    Region() = default;
    // The one rectangle (nothing when it is empty).
    explicit Region(const glm::ivec4& rect) { Add(rect); }

    // Adds a rectangle; an empty one (no width or height) adds nothing.
    void Add(const glm::ivec4& rect);

    std::span<const glm::ivec4> rects() const& { return {m_rects.data(), m_count}; }
    // A temporary's rectangles would be gone before a loop over them: keep the region first.
    std::span<const glm::ivec4> rects() const&& = delete;
    bool empty() const { return m_count == 0; }
    // The pixels covered.
    std::int64_t area() const;
    // The smallest rectangle around all of it; no width or height when it is empty.
    glm::ivec4 bounds() const;

    static std::int64_t Area(const glm::ivec4& rect) {
        return static_cast<std::int64_t>(rect.z) * rect.w;
    }
    static glm::ivec4 Union(const glm::ivec4& a, const glm::ivec4& b);

    bool operator==(const Region& other) const;

private:
    // The pixels a union of the two adds beyond theirs (they never overlap).
    static std::int64_t Waste(const glm::ivec4& a, const glm::ivec4& b);

    std::array<glm::ivec4, MaxRects> m_rects{};
    std::size_t m_count = 0;
};

}  // namespace engine
