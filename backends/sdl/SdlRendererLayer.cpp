// The moving layer of SdlRenderer on SDL's software renderer: a few batches carried about
// together (a lifted picture, its light, its shadows), composed once into one picture and
// blended from it in every frame while they keep their look.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "backends/sdl/SdlRenderer.h"

namespace sdl {

namespace {

// Two 8-bit lanes at a time (bits 0-7 and 16-23): each times `left` / 256, as SDL blends.
std::uint32_t ScaleLanes(std::uint32_t lanes, std::uint32_t left) {
    return ((lanes * left) >> 8) & 0x00ff00ffu;
}

// Two lanes added, each held at 255.
std::uint32_t AddLanes(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t sum = a + b;
    const std::uint32_t over = sum & 0x01000100u;
    return (sum | (over - (over >> 8))) & 0x00ff00ffu;
}

// Premultiplied: the layer's colour, and what lies under it times what the layer leaves.
std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t k = 256 - (s >> 24);
    return AddLanes(s & 0x00ff00ffu, ScaleLanes(d & 0x00ff00ffu, k)) |
           (AddLanes((s >> 8) & 0x00ff00ffu, ScaleLanes((d >> 8) & 0x00ff00ffu, k)) << 8);
}

// `count` pixels of the layer over those at `to`; four at a time where the processor has
// SSE2 (every x86-64 one), to the same bit.
void BlendRow(const std::uint32_t* from, std::uint32_t* to, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i opaque = _mm_set1_epi32(255);
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) {
            continue;  // nothing of the layer there
        }
        __m128i* at = reinterpret_cast<__m128i*>(to + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
            // The picture's inside leaves nothing of what lies under it.
            _mm_storeu_si128(at, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        // What each pixel leaves, in its four 16-bit lanes.
        const __m128i alphas = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        const __m128i leftLow = _mm_sub_epi16(full, _mm_unpacklo_epi32(alphas, alphas));
        const __m128i leftHigh = _mm_sub_epi16(full, _mm_unpackhi_epi32(alphas, alphas));
        const auto times = [](__m128i lanes, __m128i left) {
            return _mm_srli_epi16(_mm_mullo_epi16(lanes, left), 8);
        };
        const __m128i under = _mm_packus_epi16(times(_mm_unpacklo_epi8(d, zero), leftLow),
                                               times(_mm_unpackhi_epi8(d, zero), leftHigh));
        _mm_storeu_si128(at, _mm_adds_epu8(s, under));
    }
#endif
    for (; x < count; ++x) {
        if ((from[x] >> 24) != 0) {
            to[x] = BlendPixel(from[x], to[x]);
        }
    }
}

bool SameVertex(const engine::DrawVertex& a, const engine::DrawVertex& b) {
    return std::abs(a.position.x - b.position.x) <= 1e-3f &&
           std::abs(a.position.y - b.position.y) <= 1e-3f && a.color == b.color && a.uv == b.uv;
}

bool Whole(engine::Vec2 v) {
    return std::abs(v.x - std::round(v.x)) <= 1e-3f && std::abs(v.y - std::round(v.y)) <= 1e-3f;
}

}  // namespace

void SdlRenderer::NoteMovingLayer(const engine::DrawList& list) {
    // What each batch draws, its small ones' corners relative to their first one.
    std::swap(m_layerBatches, m_layerBatchesBefore);
    std::swap(m_layerCorners, m_layerCornersBefore);
    m_layerBatches.clear();
    m_layerCorners.clear();
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
        const engine::DrawBatch& batch = list.batches[b];
        LayerBatch noted{batch.texture, m_batchTextures[b], batch.indexCount,
                         batch.clipped, engine::Vec2{0, 0}, m_layerCorners.size(),
                         false};
        if (batch.indexCount > 0 && batch.indexCount <= 3 * MeshPictureMostTriangles) {
            const int* indices = list.indices.data() + batch.firstIndex;
            noted.origin = list.vertices[static_cast<std::size_t>(indices[0])].position;
            noted.low = noted.origin;
            noted.high = noted.origin;
            for (int i = 0; i < batch.indexCount; ++i) {
                engine::DrawVertex v = list.vertices[static_cast<std::size_t>(indices[i])];
                noted.low = glm::min(noted.low, v.position);
                noted.high = glm::max(noted.high, v.position);
                v.position -= noted.origin;
                m_layerCorners.push_back(v);
            }
            noted.small = true;
        }
        m_layerBatches.push_back(noted);
    }
    // How far a batch moved since the last drawn frame, keeping its look; none when it changed.
    const bool comparable = m_layerBatchesBefore.size() == m_layerBatches.size();
    const auto moved = [&](std::size_t b) -> std::optional<engine::Vec2> {
        const LayerBatch& now = m_layerBatches[b];
        const LayerBatch& before = m_layerBatchesBefore[b];
        if (!now.small || !before.small || now.clipped || before.clipped ||
            now.texture != before.texture || now.drawn != before.drawn ||
            now.count != before.count) {
            return std::nullopt;
        }
        for (int i = 0; i < now.count; ++i) {
            if (!SameVertex(m_layerCorners[now.corners + static_cast<std::size_t>(i)],
                            m_layerCornersBefore[before.corners + static_cast<std::size_t>(i)])) {
                return std::nullopt;
            }
        }
        return now.origin - before.origin;
    };
    // The batches from `first` on that moved alike, up to `end` or the first that did not.
    const auto together = [&](std::size_t first, std::size_t end, engine::Vec2& by) {
        std::size_t b = first;
        for (; b < end; ++b) {
            const std::optional<engine::Vec2> step = moved(b);
            if (!step || (b > first &&
                          glm::any(glm::greaterThan(glm::abs(*step - by), engine::Vec2(1e-3f))))) {
                break;
            }
            by = *step;
        }
        return b;
    };
    MovingLayer& layer = m_layer;
    layer.shown = false;
    engine::Vec2 by{0, 0};
    const bool kept = comparable && layer.end > 0 && layer.end <= m_layerBatches.size() &&
                      together(layer.first, layer.end, by) == layer.end;
    // A batch beside the layer that moves with it again (the lifted picture, whose raster is
    // made anew at its exact size a few frames into a drag, stays put for that one frame) joins
    // it: the layer is composed again with it rather than blended beside it batch by batch.
    const auto joins = [&](std::size_t b) {
        const std::optional<engine::Vec2> step = moved(b);
        return step && !glm::any(glm::greaterThan(glm::abs(*step - by), engine::Vec2(1e-3f)));
    };
    const bool grows = kept && glm::any(glm::greaterThan(glm::abs(by), engine::Vec2(1e-3f))) &&
                       ((layer.first > 0 && joins(layer.first - 1)) ||
                        (layer.end < m_layerBatches.size() && joins(layer.end)));
    if (!kept || grows) {
        layer = {};
        // The first run of at least two batches that moved alike.
        for (std::size_t b = 0; comparable && b + 1 < m_layerBatches.size(); ++b) {
            const std::size_t end = together(b, m_layerBatches.size(), by);
            if (end >= b + 2 && glm::any(glm::greaterThan(glm::abs(by), engine::Vec2(1e-3f)))) {
                layer.first = b;
                layer.end = end;
                layer.steadyFrames = 1;
                break;
            }
            if (end > b + 1) {
                b = end - 1;  // the batch that ended the run may start one
            }
        }
        return;
    }
    if (layer.steadyFrames < 0) {
        return;  // too big, or no memory for it
    }
    ++layer.steadyFrames;
    const engine::Vec2 origin = m_layerBatches[layer.first].origin;
    if (!layer.pixels) {
        if (layer.steadyFrames < MeshSettleFrames || !ComposeLayer(list)) {
            return;
        }
        layer.composedOrigin = origin;
    }
    // Moved by whole pixels since it was composed, it looks as its batches drawn there would,
    // to the rounding of the blending; otherwise they are drawn themselves.
    const engine::Vec2 offset = origin - layer.composedOrigin;
    if (Whole(offset)) {
        layer.at = layer.low + glm::ivec2(glm::round(offset));
        layer.shown = true;
    }
}

bool SdlRenderer::ComposeLayer(const engine::DrawList& list) {
    MovingLayer& layer = m_layer;
    engine::Vec2 lo{INFINITY, INFINITY};
    engine::Vec2 hi{-INFINITY, -INFINITY};
    for (std::size_t b = layer.first; b < layer.end; ++b) {
        const engine::DrawBatch& batch = list.batches[b];
        const int* indices = m_batchQuads[b] >= 0 ? m_meshQuads.data() + m_batchQuads[b]
                                                  : list.indices.data() + batch.firstIndex;
        const int count = m_batchQuads[b] >= 0 ? 6 : batch.indexCount;
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint p = m_vertices[static_cast<std::size_t>(indices[i])].position;
            lo = glm::min(lo, engine::Vec2(p.x, p.y));
            hi = glm::max(hi, engine::Vec2(p.x, p.y));
        }
    }
    const glm::ivec2 low = glm::ivec2(glm::floor(lo)) - 1;
    const glm::ivec2 size = glm::ivec2(glm::ceil(hi)) + 1 - low;
    SurfacePtr pixels;
    if (SurfaceDrawnTo() != nullptr && size.x > 0 && size.y > 0 && size.x <= MeshPictureSide &&
        size.y <= MeshPictureSide) {
        pixels.reset(
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    }
    const TexturePtr texture = pixels ? ClearPicture(size) : nullptr;
    if (!texture) {
        layer.steadyFrames = INT_MIN;  // drawn batch by batch while it lasts
        return false;
    }
    // Drawn with SDL's blending over a clear picture, each colour comes out times its coverage:
    // the layer with its alpha premultiplied, which blends over anything as its batches would.
    SDL_Renderer* renderer = m_renderer.get();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Twice the room when it grows: the two lists trade places below, and a frame's corners
    // come and go with a burst's particles, so an exact fit would grow one of them again.
    if (m_layerVertices.capacity() < m_vertices.size()) {
        m_layerVertices.reserve(2 * m_vertices.size());
    }
    m_layerVertices.assign(m_vertices.begin(), m_vertices.end());
    MoveBack(m_vertices, low);
    DrawBatches(list, layer.first, layer.end, nullptr);
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels->pixels, pixels->pitch) == 0;
    SDL_SetRenderTarget(renderer, m_target.get());
    m_vertices.swap(m_layerVertices);
    if (!read) {
        layer.steadyFrames = INT_MIN;
        return false;
    }
    layer.core = OpaqueCore(*pixels);
    layer.pixels = std::move(pixels);
    layer.low = low;
    return true;
}

glm::ivec4 SdlRenderer::OpaqueCore(const SDL_Surface& pixels) {
    // Row by row, the opaque pixels above each one make a skyline; the biggest rectangle under
    // it ends at a column lower than the columns it spans, found with the columns left open.
    const int width = pixels.w;
    std::vector<int>& heights = m_coreHeights;
    std::vector<int>& open = m_coreOpen;
    heights.assign(static_cast<std::size_t>(width) + 1, 0);  // the last one closes them all
    glm::ivec4 best{0, 0, 0, 0};
    for (int y = 0; y < pixels.h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels.pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * pixels.pitch);
        for (int x = 0; x < width; ++x) {
            heights[static_cast<std::size_t>(x)] =
                (row[x] >> 24) == 255 ? heights[static_cast<std::size_t>(x)] + 1 : 0;
        }
        open.clear();
        for (int x = 0; x <= width; ++x) {
            const int here = heights[static_cast<std::size_t>(x)];
            while (!open.empty() && heights[static_cast<std::size_t>(open.back())] >= here) {
                const int height = heights[static_cast<std::size_t>(open.back())];
                open.pop_back();
                const int left = open.empty() ? 0 : open.back() + 1;
                if ((x - left) * height > best.z * best.w) {
                    best = {left, y - height + 1, x - left, height};
                }
            }
            open.push_back(x);
        }
    }
    return best;
}

SDL_Surface* SdlRenderer::SurfaceDrawnTo() const {
    SDL_Surface* pixels = m_surface;
    if (pixels == nullptr) {
        SDL_Window* window = SDL_RenderGetWindow(m_renderer.get());
        pixels = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    }
    return pixels;
}

SDL_Surface* SdlRenderer::BlendTarget() const {
    SDL_Surface* onto = SurfaceDrawnTo();
    if (onto == nullptr || SDL_GetRenderTarget(m_renderer.get()) != nullptr || SDL_MUSTLOCK(onto) ||
        onto->format->BytesPerPixel != 4 || onto->format->Rmask != 0x00ff0000u ||
        onto->format->Gmask != 0x0000ff00u || onto->format->Bmask != 0x000000ffu) {
        return nullptr;
    }
    return onto;
}

void SdlRenderer::FillAroundLayer(const glm::ivec4& area, std::size_t first) {
    glm::ivec4 hole{0, 0, 0, 0};
    if (m_layer.shown && m_layer.first == first && BlendTarget() != nullptr) {
        const glm::ivec4 core{m_layer.at + glm::ivec2(m_layer.core), m_layer.core.z,
                              m_layer.core.w};
        hole = Overlap(area, core);
    }
    if (hole.z <= 0 || hole.w <= 0) {
        FillFromBackdrop(area);
        return;
    }
    const int right = area.x + area.z;
    const int bottom = area.y + area.w;
    const glm::ivec4 around[] = {
        {area.x, area.y, area.z, hole.y - area.y},
        {area.x, hole.y + hole.w, area.z, bottom - (hole.y + hole.w)},
        {area.x, hole.y, hole.x - area.x, hole.w},
        {hole.x + hole.z, hole.y, right - (hole.x + hole.z), hole.w},
    };
    for (const glm::ivec4& piece : around) {
        if (piece.z > 0 && piece.w > 0) {
            FillFromBackdrop(piece);
        }
    }
}

bool SdlRenderer::BlendLayer(const glm::ivec4* region) {
    SDL_Renderer* renderer = m_renderer.get();
    // Straight onto the pixels: 32-bit, with the colours where the layer has them.
    SDL_Surface* onto = BlendTarget();
    if (onto == nullptr) {
        return false;
    }
    const SDL_Surface& layer = *m_layer.pixels;
    glm::ivec4 clip{m_layer.at, layer.w, layer.h};
    clip = Overlap(clip, {0, 0, onto->w, onto->h});
    if (region != nullptr) {
        clip = Overlap(clip, *region);
    }
    // What the renderer has queued lands on the pixels first.
    SDL_RenderFlush(renderer);
    ++m_layerBlends;
    for (int y = clip.y; y < clip.y + clip.w; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
                               static_cast<const std::uint8_t*>(layer.pixels) +
                               static_cast<std::ptrdiff_t>(y - m_layer.at.y) * layer.pitch) -
                           m_layer.at.x;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(onto->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * onto->pitch);
        BlendRow(from + clip.x, to + clip.x, clip.z);
    }
    return true;
}

}  // namespace sdl
