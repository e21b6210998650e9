#include "engine/ui/ChangedRegion.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Past this share of the window, one full redraw costs less than clipping.
constexpr float MostOfTheWindow = 0.5f;
// Filtering reaches a pixel beyond a triangle's edge.
constexpr int Margin = 2;
// Frames laid out differently are matched batch by batch only where few batches differ
// between the ones they begin and end with alike (a lift, a drop); past that, a whole redraw.
constexpr std::size_t MostRearranged = 48;

struct Bounds {
    Vec2 min{INFINITY, INFINITY};
    Vec2 max{-INFINITY, -INFINITY};
    void Add(Vec2 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    bool empty() const { return min.x > max.x; }
};

// The indices [first, end) of a batch, within both lists' index arrays.
struct IndexRun {
    std::size_t first = 0;
    std::size_t end = 0;
};

// The vertices a run of indices uses lie between its lowest and highest index (the canvas
// appends each mesh's vertices in one piece); nothing when an index is outside `vertexCount`.
std::optional<std::pair<std::size_t, std::size_t>> VertexSpan(const std::vector<int>& indices,
                                                              IndexRun run,
                                                              std::size_t vertexCount) {
    int low = INT_MAX;
    int high = -1;
    for (std::size_t i = run.first; i < run.end; ++i) {
        low = std::min(low, indices[i]);
        high = std::max(high, indices[i]);
    }
    if (high < 0) {
        return std::pair<std::size_t, std::size_t>{0, 0};
    }
    if (low < 0 || static_cast<std::size_t>(high) >= vertexCount) {
        return std::nullopt;
    }
    return std::pair<std::size_t, std::size_t>{static_cast<std::size_t>(low),
                                               static_cast<std::size_t>(high) + 1};
}

// Whether [first, end) of two arrays is the same bit for bit: a still scene's thousands of
// triangles are passed over at the speed of memory.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b, std::size_t first,
              std::size_t end) {
    return end <= first ||
           std::memcmp(a.data() + first, b.data() + first, (end - first) * sizeof(T)) == 0;
}

// Whether every vertex the run uses is as it was; the lists share their indices there.
bool SameVertices(const DrawList& before, const DrawList& after, IndexRun run) {
    const std::size_t count = std::min(before.vertices.size(), after.vertices.size());
    const auto span = VertexSpan(after.indices, run, count);
    return span && SameBits(before.vertices, after.vertices, span->first, span->second);
}

// Whether two batches are laid out alike: the same texture, perhaps another raster of it.
bool SameLayout(const DrawBatch& a, const DrawBatch& b) {
    return a.texture.id == b.texture.id && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && a.clipped == b.clipped && a.clip == b.clip;
}

IndexRun RunOf(const DrawBatch& batch, std::size_t indexCount) {
    const auto first =
        std::min(indexCount, static_cast<std::size_t>(std::max(0, batch.firstIndex)));
    return {first,
            std::min(indexCount, first + static_cast<std::size_t>(std::max(0, batch.indexCount)))};
}

// Whether the triangles of a batch from index `from` on (those drawn after every change) paint
// all of `region` in flat opaque colour with one upright quad (a panel over the scene): what
// changed under it is not seen. A quad is two triangles (a, b, c), (c, d, a), as the canvas
// emits a rectangle, meeting along the diagonal from a to c.
bool CoversRegion(const DrawList& list, const DrawBatch& batch, std::size_t from,
                  const glm::ivec4& region) {
    if (batch.texture) {
        return false;
    }
    if (batch.clipped && (region.x < batch.clip.x || region.y < batch.clip.y ||
                          region.x + region.z > batch.clip.x + batch.clip.z ||
                          region.y + region.w > batch.clip.y + batch.clip.w)) {
        return false;
    }
    const Vec2 low{static_cast<float>(region.x), static_cast<float>(region.y)};
    const Vec2 high = low + Vec2{static_cast<float>(region.z), static_cast<float>(region.w)};
    const IndexRun run = RunOf(batch, list.indices.size());
    const int* indices = list.indices.data();
    for (std::size_t i = std::max(run.first, from); i + 5 < run.end; i += 3) {
        const int* t = indices + i;
        if (t[3] != t[2] || t[5] != t[0]) {
            continue;
        }
        const std::size_t corners[4] = {
            static_cast<std::size_t>(t[0]), static_cast<std::size_t>(t[1]),
            static_cast<std::size_t>(t[2]), static_cast<std::size_t>(t[4])};
        Bounds box;
        bool opaque = true;
        for (const std::size_t v : corners) {
            if (v >= list.vertices.size()) {
                return false;
            }
            box.Add(list.vertices[v].position);
            opaque = opaque && list.vertices[v].color.a == 255;
        }
        if (!opaque || box.min.x > low.x || box.min.y > low.y || box.max.x < high.x ||
            box.max.y < high.y) {
            continue;
        }
        // Upright: every corner on two of the box's sides, a and c opposite each other.
        bool upright = true;
        for (const std::size_t v : corners) {
            const Vec2 p = list.vertices[v].position;
            upright = upright && (p.x == box.min.x || p.x == box.max.x) &&
                      (p.y == box.min.y || p.y == box.max.y);
        }
        const Vec2 a = list.vertices[corners[0]].position;
        const Vec2 b = list.vertices[corners[1]].position;
        const Vec2 c = list.vertices[corners[2]].position;
        const Vec2 d = list.vertices[corners[3]].position;
        if (upright && a.x != c.x && a.y != c.y && b != d && b != a && b != c && d != a && d != c) {
            return true;
        }
    }
    return false;
}

// The pixels a box of positions covers, with the filtering margin, within the window: far off
// the window is as good as its edge (and fits an int).
glm::ivec4 Pixels(const Bounds& box, glm::ivec2 size) {
    const Vec2 low = glm::clamp(box.min, Vec2(-1.0f), Vec2(size) + 1.0f);
    const Vec2 high = glm::clamp(box.max, Vec2(-1.0f), Vec2(size) + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x)) - Margin);
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y)) - Margin);
    const int x1 = std::min(size.x, static_cast<int>(std::ceil(high.x)) + Margin);
    const int y1 = std::min(size.y, static_cast<int>(std::ceil(high.y)) + Margin);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Finite(const Bounds& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y);
}

// Whether batch `x` of `a` draws what batch `y` of `b` draws: the same picture and clip, and
// the same corners in the same order, wherever they lie in the lists' arrays.
bool SameBatch(const DrawList& a, const DrawBatch& x, const DrawList& b, const DrawBatch& y) {
    if (x.texture != y.texture || x.clipped != y.clipped || (x.clipped && x.clip != y.clip) ||
        x.indexCount != y.indexCount) {
        return false;
    }
    const IndexRun runA = RunOf(x, a.indices.size());
    const IndexRun runB = RunOf(y, b.indices.size());
    if (runA.end - runA.first != runB.end - runB.first) {
        return false;
    }
    for (std::size_t i = 0; i < runA.end - runA.first; ++i) {
        const auto va = static_cast<std::size_t>(a.indices[runA.first + i]);
        const auto vb = static_cast<std::size_t>(b.indices[runB.first + i]);
        if (va >= a.vertices.size() || vb >= b.vertices.size() ||
            a.vertices[va] != b.vertices[vb]) {
            return false;
        }
    }
    return true;
}

// The box around all a batch draws; empty when an index is outside the list.
Bounds BatchBounds(const DrawList& list, const DrawBatch& batch) {
    Bounds box;
    const IndexRun run = RunOf(batch, list.indices.size());
    for (std::size_t i = run.first; i < run.end; ++i) {
        const auto v = static_cast<std::size_t>(list.indices[i]);
        if (v < list.vertices.size()) {
            box.Add(list.vertices[v].position);
        }
    }
    return box;
}

// Two frames laid out differently (a picture lifted to the top, a light added over it, a
// picture put away): the batches are matched in order, as many as can be (a longest common
// run), and the others change where they were and where they are. Outside those places only
// matched batches draw, the same and in the same order, so the pixels there are as before.
// Nothing when the lists differ too much to be matched here.
std::optional<Region> RearrangedRegion(const DrawList& before, const DrawList& after,
                                       glm::ivec2 size) {
    const auto& was = before.batches;
    const auto& is = after.batches;
    // The batches the lists begin and end with alike are matched at once.
    std::size_t head = 0;
    while (head < was.size() && head < is.size() && SameBatch(before, was[head], after, is[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < is.size() - head &&
           SameBatch(before, was[was.size() - 1 - tail], after, is[is.size() - 1 - tail])) {
        ++tail;
    }
    const std::size_t n = was.size() - head - tail;
    const std::size_t m = is.size() - head - tail;
    if (n > MostRearranged || m > MostRearranged) {
        return std::nullopt;
    }
    // longest[i][j]: how many of the middle batches from i on (before) and j on (after) match.
    std::array<std::array<std::uint8_t, MostRearranged + 1>, MostRearranged + 1> longest{};
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            longest[i][j] = SameBatch(before, was[head + i], after, is[head + j])
                                ? static_cast<std::uint8_t>(longest[i + 1][j + 1] + 1)
                                : std::max(longest[i + 1][j], longest[i][j + 1]);
        }
    }
    Region changed;
    const auto add = [&](const DrawList& list, const DrawBatch& batch) {
        const Bounds box = BatchBounds(list, batch);
        if (box.empty()) {
            return true;
        }
        if (!Finite(box)) {
            return false;
        }
        changed.Add(Pixels(box, size));
        return true;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && SameBatch(before, was[head + i], after, is[head + j]) &&
            longest[i][j] == longest[i + 1][j + 1] + 1) {
            ++i;
            ++j;
        } else if (j == m || (i < n && longest[i + 1][j] >= longest[i][j + 1])) {
            if (!add(before, was[head + i++])) {
                return std::nullopt;
            }
        } else if (!add(after, is[head + j++])) {
            return std::nullopt;
        }
    }
    if (static_cast<float>(changed.area()) >
        MostOfTheWindow * static_cast<float>(size.x) * static_cast<float>(size.y)) {
        return std::nullopt;
    }
    return changed;
}

}  // namespace

std::optional<Region> ChangedRegion(const DrawList& before, const DrawList& after,
                                    glm::ivec2 size) {
    if (before.clearColor != after.clearColor) {
        return std::nullopt;
    }
    if (before.batches.size() != after.batches.size() ||
        before.vertices.size() != after.vertices.size() || before.indices != after.indices) {
        return RearrangedRegion(before, after, size);
    }
    Region changed;
    // Where the last changed triangle ends in the drawing order.
    std::size_t lastChanged = 0;
    std::size_t lastChangedEnd = 0;
    const auto& indices = after.indices;
    const auto& vertices = after.vertices;
    for (std::size_t n = 0; n < after.batches.size(); ++n) {
        const DrawBatch& batch = after.batches[n];
        if (!SameLayout(before.batches[n], batch)) {
            return RearrangedRegion(before, after, size);
        }
        const IndexRun run = RunOf(batch, indices.size());
        // A picture rasterised anew changes all it covers, even where nothing moved.
        const bool redrawn = before.batches[n].texture != batch.texture;
        if (!redrawn && SameVertices(before, after, run)) {
            continue;
        }
        // Where the batch's changed triangles were and where they are: apart when it jumped.
        Bounds was;
        Bounds is;
        for (std::size_t i = run.first; i + 2 < run.end; i += 3) {
            const auto a = static_cast<std::size_t>(indices[i]);
            const auto b = static_cast<std::size_t>(indices[i + 1]);
            const auto c = static_cast<std::size_t>(indices[i + 2]);
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
                return std::nullopt;
            }
            if (!redrawn && before.vertices[a] == vertices[a] &&
                before.vertices[b] == vertices[b] && before.vertices[c] == vertices[c]) {
                continue;
            }
            for (const std::size_t v : {a, b, c}) {
                was.Add(before.vertices[v].position);
                is.Add(vertices[v].position);
            }
            lastChanged = n;
            lastChangedEnd = i + 3;
        }
        for (const Bounds* box : {&was, &is}) {
            if (box->empty()) {
                continue;
            }
            if (!Finite(*box)) {
                return std::nullopt;
            }
            changed.Add(Pixels(*box, size));
        }
    }
    if (static_cast<float>(changed.area()) >
        MostOfTheWindow * static_cast<float>(size.x) * static_cast<float>(size.y)) {
        return std::nullopt;
    }
    // A look that goes on under a screen laid over it changes nothing on the window there.
    Region shown;
    for (const glm::ivec4& rect : changed.rects()) {
        bool covered = false;
        for (std::size_t n = lastChanged; n < after.batches.size() && !covered; ++n) {
            covered = CoversRegion(after, after.batches[n], lastChangedEnd, rect);
        }
        if (!covered) {
            shown.Add(rect);
        }
    }
    return shown;
}

std::size_t UnchangedBatches(const DrawList& before, const DrawList& after) {
    if (before.clearColor != after.clearColor) {
        return 0;
    }
    const std::size_t count = std::min(before.batches.size(), after.batches.size());
    for (std::size_t b = 0; b < count; ++b) {
        const DrawBatch& batch = after.batches[b];
        const IndexRun run = RunOf(batch, std::min(before.indices.size(), after.indices.size()));
        if (batch != before.batches[b] ||
            run.end - run.first != static_cast<std::size_t>(batch.indexCount) ||
            !SameBits(before.indices, after.indices, run.first, run.end) ||
            !SameVertices(before, after, run)) {
            return b;
        }
    }
    return count;
}

}  // namespace engine
