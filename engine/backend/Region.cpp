/*
 * Keeps a short list of rectangles that never overlap. Add grows an incoming rectangle over
 * whatever it overlaps or lies close to, then stores it, joining the cheapest pair first when the
 * list is full. The area sum and the comparison rely on the rectangles being disjoint. Order in
 * the list means nothing, so the last entry fills the place of a removed one.
 */
#include "engine/backend/Region.h"

#include <algorithm>

namespace engine {

namespace {

// The comparisons are strict: rectangles that only share an edge do not overlap.
bool Overlaps(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

}  // namespace

glm::ivec4 Region::Union(const glm::ivec4& a, const glm::ivec4& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.z, b.x + b.z);
    const int y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Squares of 10 × 10 at x 0 and x 20 have a 30 × 10 union: 300 - 100 - 100 = 100. Negative when
// the shared pixels, subtracted twice, outweigh the gaps.
std::int64_t Region::Waste(const glm::ivec4& a, const glm::ivec4& b) {
    return Area(Union(a, b)) - Area(a) - Area(b);
}

void Region::Add(const glm::ivec4& rect) {
    if (rect.z <= 0 || rect.w <= 0) {
        return;
    }
    glm::ivec4 added = rect;
    // A union may reach rectangles the parts did not: looked over again from the start.
    for (std::size_t i = 0; i < m_count;) {
        // Overlap is tested apart from waste: two long thin rectangles that cross can waste far
        // more than CloseArea, yet must merge.
        if (Overlaps(added, m_rects[i]) || Waste(added, m_rects[i]) <= CloseArea) {
            added = Union(added, m_rects[i]);
            m_rects[i] = m_rects[--m_count];
            i = 0;
        } else {
            ++i;
        }
    }
    if (m_count < MaxRects) {
        m_rects[m_count++] = added;
        return;
    }
    // Full: the pair that wastes least becomes one, the added rectangle among them.
    std::size_t bestA = 0;
    std::size_t bestB = MaxRects;  // MaxRects: the added rectangle
    std::int64_t least = Waste(m_rects[0], added);
    for (std::size_t a = 0; a < MaxRects; ++a) {
        for (std::size_t b = a + 1; b <= MaxRects; ++b) {
            const std::int64_t waste = Waste(m_rects[a], b < MaxRects ? m_rects[b] : added);
            if (waste < least) {
                least = waste;
                bestA = a;
                bestB = b;
            }
        }
    }
    glm::ivec4 merged = Union(m_rects[bestA], bestB < MaxRects ? m_rects[bestB] : added);
    if (bestB < MaxRects) {
        m_rects[bestB] = added;
    }
    // Done after bestB's slot took the added rectangle, which moves down here if that slot was the
    // last. One slot is now free, so the nested Add cannot find the list full.
    m_rects[bestA] = m_rects[--m_count];
    Add(merged);
}

std::int64_t Region::area() const {
    std::int64_t total = 0;
    for (const glm::ivec4& rect : rects()) {
        total += Area(rect);
    }
    return total;
}

glm::ivec4 Region::bounds() const {
    if (m_count == 0) {
        return {0, 0, 0, 0};
    }
    // Starting from an empty rectangle at 0, 0 would stretch the result to the window's corner.
    glm::ivec4 around = m_rects[0];
    for (const glm::ivec4& rect : rects()) {
        around = Union(around, rect);
    }
    return around;
}

bool Region::operator==(const Region& other) const {
    // Rectangles never overlap, so none is listed twice: the same ones in any order.
    return m_count == other.m_count &&
           std::all_of(rects().begin(), rects().end(), [&](const glm::ivec4& rect) {
               return std::find(other.rects().begin(), other.rects().end(), rect) !=
                      other.rects().end();
           });
}

}  // namespace engine
