#include "backends/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <tuple>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "backends/sdl/DriverCall.h"
#include "backends/sdl/PngSurface.h"
#include "backends/sdl/SvgPicture.h"
#include "engine/core/Log.h"

namespace sdl {

namespace {

// Room for at least `size` items, so that filling the list up to it allocates nothing.
template <class T>
void KeepRoom(std::vector<T>& list, std::size_t size) {
    if (list.capacity() < size) {
        list.reserve(size);
    }
}

// Handles are unique across every renderer of the process, so that a handle kept from a
// renderer that was replaced (a headless screen resized) never names another texture.
std::uint32_t g_nextTextureId = 1;

static_assert(sizeof(engine::Color32) == 4, "pixels are read back as RGBA bytes");

bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The longest side of a raster at least `asked` big in both directions, in the picture's own
// shape, rounded up to `step` pixels.
int RasterSide(glm::dvec2 natural, glm::ivec2 asked, int step = SdlRenderer::RasterStep) {
    const double longest = std::max(natural.x, natural.y);
    const double scale =
        std::max(std::max(0, asked.x) / natural.x, std::max(0, asked.y) / natural.y);
    const int side = static_cast<int>(std::ceil(scale * longest - 1e-6));
    return std::max(1, (side + step - 1) / step) * step;
}

glm::ivec2 RasterSize(glm::dvec2 natural, int side) {
    const double longest = std::max(natural.x, natural.y);
    return {std::max(1, static_cast<int>(std::lround(natural.x * side / longest))),
            std::max(1, static_cast<int>(std::lround(natural.y * side / longest)))};
}

// Whether the six indices at `t` are the two halves (a, b, c), (c, d, a) of a quad, which SDL's
// software renderer draws as one copy.
bool IsQuad(const int* t) {
    return t[3] == t[2] && t[5] == t[0];
}

// The box around the `count` vertices of `list` that `corners` name: low, then high.
std::pair<engine::Vec2, engine::Vec2> CornerBounds(const engine::DrawList& list, const int* corners,
                                                   int count) {
    engine::Vec2 lo{INFINITY, INFINITY};
    engine::Vec2 hi{-INFINITY, -INFINITY};
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 p = list.vertices[static_cast<std::size_t>(corners[i])].position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

}  // namespace

glm::ivec4 SdlRenderer::Overlap(const glm::ivec4& a, const glm::ivec4& b) {
    const glm::ivec2 low = glm::max(glm::ivec2(a), glm::ivec2(b));
    const glm::ivec2 high =
        glm::min(glm::ivec2(a.x + a.z, a.y + a.w), glm::ivec2(b.x + b.z, b.y + b.w));
    return {low, high - low};
}

SdlRenderer::Fonts SdlRenderer::Fonts::Default(const std::filesystem::path& dataFolder) {
    const std::filesystem::path system = "/usr/share/fonts/truetype";
    const Fonts comfortaa{system / "comfortaa/Comfortaa-Regular.ttf",
                          system / "comfortaa/Comfortaa-Bold.ttf"};
    std::vector<Fonts> candidates;
    if (!dataFolder.empty()) {
        const std::filesystem::path shipped = dataFolder / "fonts";
        candidates.push_back({shipped / "Comfortaa-Regular.ttf", shipped / "Comfortaa-Bold.ttf"});
    }
    candidates.push_back(comfortaa);
    candidates.push_back({system / "dejavu/DejaVuSans.ttf", system / "dejavu/DejaVuSans-Bold.ttf"});
    for (const Fonts& fonts : candidates) {
        if (Exists(fonts.regular)) {
            return fonts;
        }
    }
    return comfortaa;
}

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& key) const {
    const std::size_t text = std::hash<std::string>{}(key.text);
    return text ^ (static_cast<std::size_t>(key.pixelSize) * 0x9E3779B97F4A7C15ull) ^
           (key.bold ? 0x632BE59BD9B4E019ull : 0);
}

// Kept from one whole frame to the next with its culled list, so that painting in strips
// allocates nothing once done; its view and renderer are made for each frame's pixels.
struct SdlRenderer::Strip {
    SurfacePtr view;  // all of the target's pixels; the clip keeps to the strip
    RendererPtr renderer;
    glm::ivec4 rect{0, 0, 0, 0};
    std::vector<int> culled;
    // What its thread paints.
    const SdlRenderer* owner = nullptr;
    const engine::DrawList* list = nullptr;
    std::size_t batches = 0;
};

SdlRenderer::SdlRenderer(RendererPtr renderer, std::filesystem::path assetRoot, Fonts fonts)
    : m_renderer(std::move(renderer)),
      m_assetRoot(std::move(assetRoot)),
      m_fonts(std::move(fonts)) {
#if defined(__GLIBC__)
    // Textures, rasters and the backdrop come and go with the screens, among objects that live
    // for the whole game: each buffer this big is mapped on its own, so that what a closed
    // screen used goes back to the system when it is freed instead of staying as holes in the
    // heap (about 4 MB for the collection's pictures), and glibc does not raise the threshold
    // as such buffers are freed.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(OwnMappingBytes));
    // glibc gives each thread that allocates a heap of its own, up to eight per core, and each
    // keeps about 120 KB it once used: the workers, the strips' painters (new threads every
    // whole frame) and the music's reader share one instead. What they allocate is small and
    // mostly reused (a raster's own buffer is mapped on its own), and the main thread's heap
    // stays apart from theirs.
    mallopt(M_ARENA_MAX, ThreadHeaps);
#endif
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer.get(), &info) == 0) {
        m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (info.max_texture_width > 0) {
            m_maxRasterSide = std::min(m_maxRasterSide, info.max_texture_width);
        }
        if (info.max_texture_height > 0) {
            m_maxRasterSide = std::min(m_maxRasterSide, info.max_texture_height);
        }
    }
    if (m_software) {
        m_stripCount = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 4);
    }
    SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_BLEND);
    // TTF_Init counts its callers, so each renderer balances its own call.
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) {
        engine::Log::Error(std::string("Texts cannot be drawn: SDL_ttf did not start: ") +
                           TTF_GetError());
    }
}

SdlRenderer::~SdlRenderer() {
    for (std::jthread& worker : m_workers) {
        worker.request_stop();
    }
    m_jobsChanged.notify_all();
    m_workers.clear();
    m_texts.clear();
    m_pictures.clear();
    m_textures.clear();
    m_regular.reset();
    m_bold.reset();
    if (m_ttfReady) {
        TTF_Quit();
    }
}

glm::ivec2 SdlRenderer::outputSize() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &width, &height);
    return {width, height};
}

// ---- Pictures

engine::TextureInfo SdlRenderer::Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) {
    if (!sprite) {
        return {};
    }
    if (sprite.effect == engine::SpriteEffect::SHADOW) {
        return ShadowPicture(sprite.name, pixelSize);
    }
    if (m_preparing.contains(sprite.name)) {
        // The first frame shown waits: its pictures were asked for ahead of it, all at once.
        Adopt(sprite.name, m_waitForPrepared || m_drawCount == 0);
        if (m_preparing.contains(sprite.name)) {
            // Still on a worker: what the cache has now, rather than a stall.
            m_preparing[sprite.name].awaited = true;
            const auto cached = m_pictures.find(sprite.name);
            if (cached == m_pictures.end() || !cached->second.svg) {
                return {};
            }
            return Use(RasterFor(cached->second, pixelSize));
        }
    }
    auto found = m_pictures.find(sprite.name);
    if (found == m_pictures.end()) {
        found = m_pictures.try_emplace(sprite.name).first;
        LoadPicture(sprite.name, pixelSize, found->second);
        return Use(found->second.rasters[0]);
    }
    PictureEntry& entry = found->second;
    if (entry.broken) {
        return {};
    }
    if (!entry.svg) {
        // A PNG, read again when it was let go.
        if (!entry.rasters[0].info.handle) {
            LoadPicture(sprite.name, pixelSize, entry);
        }
        return Use(entry.rasters[0]);
    }
    const glm::dvec2 natural = entry.svg->naturalSize();
    if (!entry.rasterised()) {
        // Shown again after its rasters were let go: as when it was first loaded.
        RasteriseSvg(sprite.name, entry, entry.rasters[0], FirstSide(natural, pixelSize));
        return Use(entry.rasters[0]);
    }
    if (entry.madeAhead) {
        // Its first use is drawn exactly as a picture loaded then would be: a guess that
        // differs (an image that keeps its picture's shape asks for less once it knows it) is
        // made again at the side this request makes.
        entry.madeAhead = false;
        const int side = FirstSide(natural, pixelSize);
        Raster& first = entry.rasters[0];
        if (side != first.side) {
            RasteriseSvg(sprite.name, entry, first, side);
        }
        return Use(first);
    }
    if (pixelSize.x <= 0 && pixelSize.y <= 0) {
        return Use(RasterFor(entry, pixelSize));
    }
    Raster& raster = RasterFor(entry, pixelSize);
    // Bigger is what the raster cannot show without scaling it up, even when it is of an exact
    // size that is no whole step.
    const int settled = m_software ? SettledSide(raster, natural, pixelSize) : 0;
    if (std::min(RasterSide(natural, pixelSize, 1), m_maxRasterSide) > raster.side) {
        RasteriseSvg(sprite.name, entry, raster,
                     std::min(RasterSide(natural, pixelSize), m_maxRasterSide));
    } else if (settled > 0 && settled != raster.side &&
               (settled > raster.side || !BelowAnother(entry, raster))) {
        // While a bigger size shows beside it (a picture lifted off its silhouette), a raster
        // does not shrink to what it still serves: it shows its picture again when that is put
        // down.
        RasteriseSvg(sprite.name, entry, raster, settled);
        raster.settledSides[raster.nextSettled] = settled;
        raster.settledFrames[raster.nextSettled] = m_drawCount;
        raster.nextSettled = (raster.nextSettled + 1) % raster.settledSides.size();
    }
    return Use(raster);
}

SdlRenderer::Raster& SdlRenderer::RasterFor(PictureEntry& entry, glm::ivec2 pixelSize) {
    Raster* fits = nullptr;
    Raster* biggest = nullptr;
    Raster* spare = nullptr;
    const int need =
        entry.svg && (pixelSize.x > 0 || pixelSize.y > 0)
            ? std::min(RasterSide(entry.svg->naturalSize(), pixelSize, 1), m_maxRasterSide)
            : 0;
    for (Raster& raster : entry.rasters) {
        if (!raster.info.handle) {
            spare = spare != nullptr ? spare : &raster;
            continue;
        }
        if (raster.side >= need && (fits == nullptr || raster.side < fits->side)) {
            fits = &raster;
        }
        if (biggest == nullptr || raster.side > biggest->side) {
            biggest = &raster;
        }
    }
    Raster& chosen = fits != nullptr                        ? *fits
                     : biggest == nullptr                   ? entry.rasters[0]
                     : spare != nullptr && Shared(*biggest) ? *spare
                                                            : *biggest;
    if (chosen.servedFrame != m_drawCount) {
        chosen.servedBefore = chosen.servedFrame == m_drawCount - 1 ? chosen.served : 0;
        chosen.served = 0;
        chosen.servedFrame = m_drawCount;
    }
    ++chosen.served;
    return chosen;
}

bool SdlRenderer::BelowAnother(const PictureEntry& entry, const Raster& raster) {
    return std::any_of(entry.rasters.begin(), entry.rasters.end(), [&](const Raster& other) {
        return &other != &raster && other.info.handle && other.side > raster.side;
    });
}

bool SdlRenderer::Shared(const Raster& raster) const {
    // Two asks in the last drawn frame: the asker itself was one of them.
    if (raster.servedFrame == m_drawCount) {
        return raster.servedBefore >= 2;
    }
    return raster.servedFrame == m_drawCount - 1 && raster.served >= 2;
}

engine::TextureInfo SdlRenderer::Use(Raster& raster) {
    raster.lastUse = m_drawCount;
    const std::size_t bytes = Bytes(raster.info);
    if (bytes != raster.bytes) {
        m_pictureBytes += bytes;
        m_pictureBytes -= raster.bytes;
        raster.bytes = bytes;
        if (m_pictureBytes > m_pictureCacheBytes) {
            const engine::TextureInfo info = raster.info;
            EvictPictures(m_drawCount - PictureKeepFrames);
            return info;
        }
    }
    return raster.info;
}

int SdlRenderer::SettledSide(Raster& raster, glm::dvec2 natural, glm::ivec2 pixelSize) const {
    if (raster.askedFrame != m_drawCount) {
        // The first ask of a frame closes the last frame that asked.
        raster.steadyFrames = raster.asked == raster.askedBefore ? raster.steadyFrames + 1 : 1;
        raster.askedBefore = raster.asked;
        raster.asked = pixelSize;
        raster.askedFrame = m_drawCount;
    } else {
        raster.asked = glm::max(raster.asked, pixelSize);
    }
    // Only once settled, so that a picture growing or shrinking is not rasterised every frame,
    // and never smaller than this frame asks for so far.
    if (raster.steadyFrames < PictureSettleFrames || raster.askedBefore.x <= 0 ||
        raster.askedBefore.y <= 0) {
        return 0;
    }
    const int side = std::min(RasterSide(natural, raster.askedBefore, 1), m_maxRasterSide);
    if (RasterSide(natural, raster.asked, 1) > side) {
        return 0;
    }
    // A size this picture rested at a moment ago comes round again (within a few pixels, as a
    // loop's frames fall on other moments of it each round): a loop's rest.
    for (std::size_t i = 0; i < raster.settledSides.size(); ++i) {
        if (std::abs(raster.settledSides[i] - side) <= LoopSideSlack &&
            m_drawCount - raster.settledFrames[i] < LoopFrames &&
            raster.steadyFrames < LoopSettleFrames) {
            return 0;
        }
    }
    return side;
}

std::size_t SdlRenderer::Bytes(const engine::TextureInfo& info) {
    return info.handle ? static_cast<std::size_t>(info.size.x) * info.size.y * 4 : 0;
}

void SdlRenderer::Release(Raster& raster) {
    const engine::TextureHandle handle = raster.info.handle;
    if (!handle) {
        return;
    }
    m_pictureBytes -= raster.bytes;
    // The slots stay, empty: drawing a stale handle draws nothing, and the next raster of this
    // picture takes them again.
    if (const auto found = m_textures.find(handle.id); found != m_textures.end()) {
        TextureSlots& slots = found->second;
        for (std::size_t i = 0; i < slots.textures.size(); ++i) {
            if (slots.generations[i] == handle.generation) {
                slots.textures[i].reset();
            }
        }
    }
    if (const auto tinted = m_tintedShadows.find(handle.id); tinted != m_tintedShadows.end()) {
        tinted->second.texture.reset();
        tinted->second.mask = {};
    }
    const std::array<int, 4> settledSides = raster.settledSides;
    const std::array<std::int64_t, 4> settledFrames = raster.settledFrames;
    raster = {};
    raster.released = handle;
    raster.settledSides = settledSides;
    raster.settledFrames = settledFrames;
}

void SdlRenderer::EvictPictures(std::int64_t before) {
    // As for texts: pictures asked for since the frame before the last drawn one may be in a
    // draw list still.
    if (m_evictable.capacity() < RastersPerPicture * m_pictures.size()) {
        // Ahead of the cache, so that a cache growing by a picture at a time rarely grows this.
        m_evictable.reserve(2 * RastersPerPicture * m_pictures.size());
    }
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        PictureEntry& entry = it->second;
        // A held picture keeps the raster it was last drawn with.
        const Raster* kept = nullptr;
        if (entry.heldMark == m_holdMark) {
            for (const Raster& raster : entry.rasters) {
                if (raster.bytes > 0 && (kept == nullptr || raster.lastUse > kept->lastUse)) {
                    kept = &raster;
                }
            }
        }
        for (Raster& raster : entry.rasters) {
            if (raster.lastUse < m_drawCount - 1 && raster.bytes > 0 && &raster != kept) {
                m_evictable.push_back({it, &raster});
            }
        }
    }
    std::sort(m_evictable.begin(), m_evictable.end(), [](const auto& a, const auto& b) {
        return std::tie(a.raster->lastUse, a.entry->first, a.raster) <
               std::tie(b.raster->lastUse, b.entry->first, b.raster);
    });
    bool dropped = false;
    for (const Evictable& found : m_evictable) {
        if (found.raster->lastUse >= before && m_pictureBytes <= m_pictureCacheBytes) {
            break;
        }
        Release(*found.raster);
        dropped = true;
    }
    m_evictable.clear();
    if (dropped) {
        ReleaseFreedMemory();
    }
}

void SdlRenderer::HoldPictures(std::span<const engine::Sprite* const> pictures,
                               bool screensChanged) {
    ++m_holdMark;
    for (const engine::Sprite* sprite : pictures) {
        const std::string& key =
            sprite->effect == engine::SpriteEffect::SHADOW ? ShadowKey(sprite->name) : sprite->name;
        if (const auto found = m_pictures.find(key); found != m_pictures.end()) {
            found->second.heldMark = m_holdMark;
        }
    }
    if (screensChanged) {
        // The frame that shows the new screens is being built: what it and the next do not
        // draw goes once they are drawn.
        m_letGoFrames = 2;
    }
}

void SdlRenderer::LetGoOfUndrawn() {
    bool dropped = false;
    for (auto& [name, entry] : m_pictures) {
        for (Raster& raster : entry.rasters) {
            if (raster.bytes > 0 && raster.lastUse < m_drawCount - 1) {
                Release(raster);
                dropped = true;
            }
        }
    }
    if (dropped) {
        ReleaseFreedMemory();
    }
}

std::size_t SdlRenderer::cachedPictureCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_pictures.begin(), m_pictures.end(),
                      [](const auto& picture) { return picture.second.rasterised(); }));
}

std::size_t SdlRenderer::heldPictureCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_pictures.begin(), m_pictures.end(), [this](const auto& picture) {
            return picture.second.rasterised() && picture.second.heldMark == m_holdMark;
        }));
}

std::size_t SdlRenderer::cachedRasterCount() const {
    std::size_t count = 0;
    for (const auto& [name, entry] : m_pictures) {
        for (const Raster& raster : entry.rasters) {
            count += raster.info.handle ? 1 : 0;
        }
    }
    return count;
}

void SdlRenderer::ReleaseFreedMemory() {
#if defined(__GLIBC__)
    // Rasters are made on the workers, each with its own heap, and freed on the main thread:
    // glibc keeps such freed pages until asked.
    malloc_trim(0);
#endif
}

void SdlRenderer::FrameHandedOver() {
    ++m_drawCount;
    if (m_letGoFrames > 0) {
        --m_letGoFrames;
        LetGoOfUndrawn();
    }
    if (m_drawCount % PictureKeepFrames == 0) {
        EvictPictures(m_drawCount - PictureKeepFrames);
    }
}

void SdlRenderer::LoadPicture(const std::string& name, glm::ivec2 pixelSize, PictureEntry& entry) {
    entry.broken = true;  // until it is drawn
    Raster& raster = entry.rasters[0];
    const bool hasExtension = EndsWith(name, ".svg") || EndsWith(name, ".png");
    // The PNG's path is made only for a picture that is no SVG.
    std::filesystem::path svg = m_assetRoot / name;
    if (!hasExtension) {
        svg += ".svg";
    }
    const bool isSvg = hasExtension ? EndsWith(name, ".svg") : Exists(svg);
    if (isSvg) {
        std::string error;
        entry.svg = SvgPicture::Load(svg, error);
        if (!entry.svg) {
            engine::Log::Error("Picture '" + name + "' cannot be drawn: " + error);
            return;
        }
        if (!RasteriseSvg(name, entry, raster, FirstSide(entry.svg->naturalSize(), pixelSize))) {
            entry.svg.reset();
            return;
        }
        entry.broken = false;
        return;
    }
    std::filesystem::path png = m_assetRoot / name;
    if (!hasExtension) {
        png += ".png";
    }
    if (!Exists(png)) {
        engine::Log::Error("Picture '" + name + "' not found: there is no " +
                           (hasExtension ? png.string() : svg.string() + " nor " + png.string()));
        return;
    }
    std::string error;
    SurfacePtr surface = ReadPng(png, error);
    if (!surface) {
        engine::Log::Error("Picture '" + name + "' cannot be drawn: " + error);
        return;
    }
    PrepareForFiltering(*surface, false);
    if (TexturePtr texture = MakeTexture(*surface, "picture", name)) {
        raster.info = {Keep(std::move(texture), raster.released), {surface->w, surface->h}};
        entry.broken = false;
    }
}

int SdlRenderer::FirstSide(glm::dvec2 natural, glm::ivec2 pixelSize) const {
    const int side = pixelSize.x > 0 || pixelSize.y > 0
                         ? RasterSide(natural, pixelSize)
                         : static_cast<int>(std::ceil(std::max(natural.x, natural.y)));
    return std::min(side, m_maxRasterSide);
}

SurfacePtr SdlRenderer::ReadPng(const std::filesystem::path& file, std::string& error) {
    SurfacePtr loaded = PngSurface::Read(file, error);
    if (!loaded) {
        return nullptr;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

bool SdlRenderer::RasteriseSvg(const std::string& name, PictureEntry& entry, Raster& raster,
                               int side) {
    std::string error;
    const glm::ivec2 size = RasterSize(entry.svg->naturalSize(), side);
    SurfacePtr surface = entry.svg->Rasterise(size, error);
    ++m_rasterisations;
    if (!surface) {
        engine::Log::Error("Picture '" + name + "' cannot be drawn: " + error);
        return false;
    }
    TexturePtr texture = MakeTexture(*surface, "picture", name);
    if (!texture) {
        return false;
    }
    raster.info = {Keep(std::move(texture), Reused(entry, raster),
                        static_cast<std::size_t>(&raster - entry.rasters.data())),
                   size};
    raster.side = side;
    return true;
}

TexturePtr SdlRenderer::MakeTexture(SDL_Surface& surface, std::string_view kind,
                                    std::string_view name) {
    TexturePtr texture(SDL_CreateTextureFromSurface(m_renderer.get(), &surface));
    if (!texture) {
        std::string what(kind);
        if (!name.empty()) {
            what.append(" '").append(name).append("'");
        }
        engine::Log::Error("No texture for the " + what + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

engine::TextureHandle SdlRenderer::Keep(TexturePtr texture, engine::TextureHandle reuse,
                                        std::size_t slot) {
    engine::TextureHandle handle{g_nextTextureId, 0};
    TextureSlots& slots = m_textures[reuse ? reuse.id : handle.id];
    if (reuse) {
        // Draw lists holding the old raster differ from those holding this one.
        handle = {reuse.id, ++slots.lastGeneration};
        ++m_replacedTextures;
    } else {
        ++g_nextTextureId;
    }
    slots.generations[slot] = handle.generation;
    slots.textures[slot] = std::move(texture);
    return handle;
}

SDL_Texture* SdlRenderer::TextureOf(engine::TextureHandle handle) const {
    const auto found = m_textures.find(handle.id);
    if (found == m_textures.end()) {
        return nullptr;
    }
    const TextureSlots& slots = found->second;
    SDL_Texture* any = nullptr;
    for (std::size_t i = 0; i < slots.textures.size(); ++i) {
        if (slots.textures[i] && slots.generations[i] == handle.generation) {
            return slots.textures[i].get();
        }
        any = any != nullptr ? any : slots.textures[i].get();
    }
    return any;
}

engine::TextureHandle SdlRenderer::Reused(const PictureEntry& entry, const Raster& raster) {
    if (raster.info.handle || raster.released) {
        return raster.info.handle ? raster.info.handle : raster.released;
    }
    for (const Raster& other : entry.rasters) {
        if (other.info.handle || other.released) {
            return other.info.handle ? other.info.handle : other.released;
        }
    }
    return {};
}

// ---- Preparation

void SdlRenderer::Prepare(const engine::Sprite& sprite, glm::ivec2 pixelSize) {
    if (!sprite || (pixelSize.x <= 0 && pixelSize.y <= 0)) {
        return;
    }
    const std::string& name = sprite.name;
    const auto found = m_pictures.find(name);
    if (found != m_pictures.end()) {
        const PictureEntry& entry = found->second;
        const auto biggest =
            std::max_element(entry.rasters.begin(), entry.rasters.end(),
                             [](const Raster& a, const Raster& b) { return a.side < b.side; });
        if (entry.broken || !entry.svg ||
            std::min(RasterSide(entry.svg->naturalSize(), pixelSize), m_maxRasterSide) <=
                biggest->side) {
            return;  // a PNG, a broken picture, or big enough already
        }
    }
    const int side = std::max(pixelSize.x, pixelSize.y);
    const auto preparing = m_preparing.find(name);
    if (preparing != m_preparing.end() && preparing->second.side >= side) {
        return;
    }
    Prepared job = SpareJob();
    job.file.assign(m_assetRoot.native());
    if (!job.file.empty() && job.file.back() != '/') {
        job.file += '/';
    }
    job.file += name;
    if (!EndsWith(name, ".svg")) {
        job.file += ".svg";
    }
    // A picture read before (its SVG text is kept) has its file: only a new one is looked for.
    if ((found == m_pictures.end() || !found->second.svg) &&
        !Exists(std::filesystem::path(job.file))) {
        m_spareJobs.push_back(std::move(job));
        return;  // not a vector picture: loaded when it is first drawn
    }
    if (preparing != m_preparing.end()) {
        preparing->second.side = side;
    } else if (!m_spareNames.empty()) {
        auto spare = std::move(m_spareNames.back());
        m_spareNames.pop_back();
        spare.key().assign(name);
        spare.mapped() = {side, false};
        m_preparing.insert(std::move(spare));
    } else {
        // With the room a job's name has, so that the name a spare takes later fits.
        std::string key;
        key.reserve(std::max<std::size_t>(name.size(), 64));
        key.assign(name);
        m_preparing.try_emplace(std::move(key)).first->second.side = side;
    }
    if (m_workers.empty()) {
        // Room for a screen's pictures in flight at once, however slowly the workers go.
        m_jobs.Reserve(JobsInFlight);
        m_finished.reserve(JobsInFlight);
        m_taking.reserve(JobsInFlight);
        m_spareJobs.reserve(JobsInFlight);
        m_spareNames.reserve(JobsInFlight);
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::clamp(cores / 4, 1u, 3u);
        for (unsigned i = 0; i < count; ++i) {
            m_workers.emplace_back([this](std::stop_token stop) { Work(stop); });
        }
    }
    job.name.assign(name);
    job.asked = pixelSize;
    job.known = found != m_pictures.end() ? found->second.svg.get() : nullptr;
    {
        std::lock_guard lock(m_jobsMutex);
        m_jobs.Push(std::move(job));
    }
    m_jobsChanged.notify_one();
}

SdlRenderer::Prepared SdlRenderer::SpareJob() {
    if (m_spareJobs.empty()) {
        Prepared job;
        // Room for a picture's name and file as the content names them.
        job.name.reserve(64);
        job.file.reserve(m_assetRoot.native().size() + 64);
        return job;
    }
    Prepared job = std::move(m_spareJobs.back());
    m_spareJobs.pop_back();
    return job;
}

void SdlRenderer::Work(std::stop_token stop) {
    for (;;) {
        Prepared job;
        {
            std::unique_lock lock(m_jobsMutex);
            // A renderer going away drops what is still queued. Finished rasters wait for the
            // main thread to take them; past a few of them the workers wait too, so that a
            // screen of a hundred pictures is never all held as rasters beside its textures.
            if (!m_jobsChanged.wait(
                    lock, stop,
                    [this] { return !m_jobs.empty() && m_finishedBytes < FinishedBytesLimit; }) ||
                stop.stop_requested()) {
                return;
            }
            job = m_jobs.Pop();
        }
        Make(job);
        {
            std::lock_guard lock(m_jobsMutex);
            Finished(std::move(job));
        }
        m_jobFinished.notify_all();
    }
}

void SdlRenderer::Make(Prepared& job) const {
    if (job.known == nullptr) {
        job.svg = SvgPicture::Load(job.file, job.error);
    }
    if (const SvgPicture* svg = job.known ? job.known : job.svg.get()) {
        const int side = std::min(RasterSide(svg->naturalSize(), job.asked), m_maxRasterSide);
        job.surface = svg->Rasterise(RasterSize(svg->naturalSize(), side), job.error);
        job.side = side;
    }
}

void SdlRenderer::Finished(Prepared job) {
    if (job.surface) {
        m_finishedBytes += static_cast<std::size_t>(job.surface->h) * job.surface->pitch;
    }
    m_finished.push_back(std::move(job));
}

void SdlRenderer::Adopt(const std::string& name, bool wait) {
    bool adoptedAny = false;
    // While waiting, what is finished is taken as it comes, so the workers held back by the
    // rasters waiting go on.
    const auto waited = [&] {
        return name.empty() ? m_preparing.empty() : !m_preparing.contains(name);
    };
    do {
        std::vector<Prepared>& finished = m_taking;
        {
            std::unique_lock lock(m_jobsMutex);
            // While it waits, the main thread makes queued pictures too.
            while (wait && m_finished.empty() && !waited() && !m_jobs.empty()) {
                Prepared job = m_jobs.Pop();
                lock.unlock();
                Make(job);
                lock.lock();
                Finished(std::move(job));
            }
            if (wait) {
                m_jobFinished.wait(lock, [&] { return !m_finished.empty() || waited(); });
            }
            finished.swap(m_finished);
            m_finishedBytes = 0;
        }
        m_jobsChanged.notify_all();
        adoptedAny = adoptedAny || !finished.empty();
        TakeIntoUse(finished);
        for (Prepared& done : finished) {
            done.svg.reset();
            done.known = nullptr;
            done.surface.reset();
            done.error.clear();
            m_spareJobs.push_back(std::move(done));
        }
        finished.clear();
    } while (wait && !waited());
    if (m_pictureBytes > m_pictureCacheBytes) {
        EvictPictures(m_drawCount - PictureKeepFrames);
    }
    if (adoptedAny && m_preparing.empty()) {
        ReleaseFreedMemory();
    }
}

void SdlRenderer::TakeIntoUse(std::vector<Prepared>& finished) {
    for (Prepared& done : finished) {
        if (const auto preparing = m_preparing.find(done.name); preparing != m_preparing.end()) {
            m_adopted += preparing->second.awaited ? 1 : 0;
            m_spareNames.push_back(m_preparing.extract(preparing));
        }
        ++m_rasterisations;
        PictureEntry& entry = m_pictures[done.name];
        if (!done.surface) {
            engine::Log::Error("Picture '" + done.name + "' cannot be drawn: " + done.error);
            // Remembered as broken, so that drawing it does not try (and log) again.
            entry.broken = !entry.rasterised();
            continue;
        }
        Raster& raster = entry.rasters[0];
        if (entry.svg && std::any_of(entry.rasters.begin(), entry.rasters.end(),
                                     [&](const Raster& r) { return r.side >= done.side; })) {
            continue;  // drawn bigger meanwhile
        }
        TexturePtr texture = MakeTexture(*done.surface, "picture", done.name);
        const glm::ivec2 size{done.surface->w, done.surface->h};
        // The texture holds its own copy: the raster goes before the next is turned, so that a
        // batch of finished pictures is never held twice.
        done.surface.reset();
        if (!texture) {
            continue;
        }
        raster.info = {
            Keep(std::move(texture), raster.info.handle ? raster.info.handle : raster.released),
            size};
        raster.side = done.side;
        if (done.svg) {
            entry.svg = std::move(done.svg);
        }
        entry.broken = false;
        entry.madeAhead = m_drawCount == 0;
        // Counted in the cache from now on, and kept as long as a picture just drawn.
        raster.lastUse = m_drawCount;
        m_pictureBytes -= raster.bytes;
        raster.bytes = Bytes(raster.info);
        m_pictureBytes += raster.bytes;
    }
}

std::uint64_t SdlRenderer::AdoptPrepared() {
    if (!m_preparing.empty()) {
        Adopt(std::string(), m_waitForPrepared);
    }
    return m_adopted;
}

void SdlRenderer::FinishPreparing() {
    if (!m_preparing.empty()) {
        Adopt(std::string(), true);
    }
}

// ---- Texts

TTF_Font* SdlRenderer::Font(bool bold) {
    FontPtr& font = bold ? m_bold : m_regular;
    if (!font && m_ttfReady && !m_fontErrorLogged) {
        const std::filesystem::path& file =
            bold && Exists(m_fonts.bold) ? m_fonts.bold : m_fonts.regular;
        font.reset(TTF_OpenFont(file.string().c_str(), 32));
        if (!font) {
            m_fontErrorLogged = true;
            engine::Log::Error("Texts cannot be drawn: no font at " + file.string() + " (" +
                               TTF_GetError() +
                               "); install the fonts-comfortaa or fonts-dejavu-core package");
        } else if (bold && file == m_fonts.regular && m_fonts.bold != m_fonts.regular) {
            TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
        }
    }
    return font.get();
}

engine::TextureInfo SdlRenderer::Text(std::string_view text, float pixelSize, bool bold) {
    // Labels ask every frame; the lookup key keeps its storage, so asking allocates nothing.
    m_lookup.text.assign(text);
    m_lookup.pixelSize = std::max(1, static_cast<int>(std::lround(pixelSize)));
    m_lookup.bold = bold;
    if (const auto found = m_texts.find(m_lookup); found != m_texts.end()) {
        found->second.lastUse = m_drawCount;
        return found->second.info;
    }
    TextKey key = m_lookup;
    TTF_Font* font = Font(bold);
    if (font == nullptr) {
        return {};
    }
    TTF_SetFontSize(font, key.pixelSize);
    TextEntry entry;
    entry.lastUse = m_drawCount;
    if (text.empty()) {
        entry.info.size = {0, TTF_FontHeight(font)};
    } else {
        const SDL_Color white{255, 255, 255, 255};
        SurfacePtr surface(key.text.find('\n') == std::string::npos
                               ? TTF_RenderUTF8_Blended(font, key.text.c_str(), white)
                               : TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, 0));
        if (!surface) {
            engine::Log::Error("Text '" + key.text + "' cannot be drawn: " + TTF_GetError());
        } else if (TexturePtr texture = MakeTexture(*surface, "text", key.text)) {
            entry.info = {Keep(std::move(texture)), {surface->w, surface->h}};
        }
    }
    const engine::TextureInfo info = entry.info;
    m_texts.emplace(std::move(key), entry);
    if (m_texts.size() > TextCacheLimit) {
        EvictTexts();
    }
    return info;
}

void SdlRenderer::EvictTexts() {
    // Texts asked for since the frame before the last drawn one may be in a draw list still.
    std::vector<std::pair<std::int64_t, const TextKey*>> candidates;
    for (const auto& [key, entry] : m_texts) {
        if (entry.lastUse < m_drawCount - 1) {
            candidates.emplace_back(entry.lastUse, &key);
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t excess = m_texts.size() - TextCacheLimit;
    for (const auto& candidate : candidates) {
        if (excess == 0) {
            break;
        }
        const auto found = m_texts.find(*candidate.second);
        m_textures.erase(found->second.info.handle.id);
        m_texts.erase(found);
        --excess;
    }
}

// ---- Drawing

void SdlRenderer::Draw(const engine::DrawList& list) {
    m_drawnRegion.reset();
    // Nothing is known of what the last frame drew: the backdrop is made anew once frames
    // settle again.
    ForgetBackdrop();
    Rasterise(list);
    FrameHandedOver();
}

void SdlRenderer::DrawRegion(const engine::DrawList& list, const engine::Region& region,
                             std::size_t unchangedBatches) {
    if (!keepsPixels() || !TargetReady()) {
        Draw(list);
        return;
    }
    if (!m_preparing.empty()) {
        Adopt(std::string(), false);
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    ConvertVertices(list);
    SDL_Renderer* renderer = m_renderer.get();
    const std::size_t first = UpdateBackdrop(list, unchangedBatches);
    m_drawnRegion = m_software ? WholePictures(list, first, region) : region;
    const engine::Color32 clear = engine::ToColor32(list.clearColor);
    const glm::ivec2 size = outputSize();
    for (const glm::ivec4& drawn : m_drawnRegion->rects()) {
        if (first == 0 && drawn == glm::ivec4{0, 0, size.x, size.y}) {
            DrawWhole(list);
            continue;
        }
        const SDL_Rect area{drawn.x, drawn.y, drawn.z, drawn.w};
        SDL_RenderSetClipRect(renderer, nullptr);
        if (first > 0) {
            FillFromBackdrop(drawn);
        } else {
            // A clear ignores the clip rectangle; the region is filled instead.
            SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer, &area);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }
        DrawBatches(list, first, list.batches.size(), &drawn);
    }
    m_rasteriseSeconds += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    FrameHandedOver();
}

void SdlRenderer::FillFromBackdrop(const glm::ivec4& area) {
    SDL_Renderer* renderer = m_renderer.get();
    // Straight into the pixels drawn to, when those are the surface's (not a kept target's).
    SDL_Surface* onto =
        m_software && SDL_GetRenderTarget(renderer) == nullptr ? SurfaceDrawnTo() : nullptr;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (onto != nullptr && !SDL_MUSTLOCK(onto) &&
        SDL_QueryTexture(m_backdrop.get(), &format, nullptr, nullptr, nullptr) == 0 &&
        format == onto->format->format) {
        const glm::ivec4 rows = Overlap(area, {0, 0, onto->w, onto->h});
        if (rows.z <= 0 || rows.w <= 0) {
            return;
        }
        // Reading the backdrop's pixels in its own format is a memcpy per row in SDL.
        const SDL_Rect from{rows.x, rows.y, rows.z, rows.w};
        auto* to = static_cast<std::uint8_t*>(onto->pixels) +
                   static_cast<std::ptrdiff_t>(rows.y) * onto->pitch +
                   static_cast<std::ptrdiff_t>(rows.x) * onto->format->BytesPerPixel;
        SDL_SetRenderTarget(renderer, m_backdrop.get());
        const bool copied = SDL_RenderReadPixels(renderer, &from, format, to, onto->pitch) == 0;
        SDL_SetRenderTarget(renderer, nullptr);
        if (copied) {
            return;
        }
    }
    const SDL_Rect rect{area.x, area.y, area.z, area.w};
    SDL_RenderCopy(renderer, m_backdrop.get(), &rect, &rect);
}

void SdlRenderer::Rasterise(const engine::DrawList& list) {
    if (!m_preparing.empty()) {
        Adopt(std::string(), false);
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    TargetReady();
    ConvertVertices(list);
    DrawWhole(list);
    m_rasteriseSeconds += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlRenderer::DrawWhole(const engine::DrawList& list) {
    if (const std::size_t painted = PaintInStrips(list); painted > 0) {
        DrawBatches(list, painted, list.batches.size(), nullptr);
    } else {
        ClearAndDraw(list, list.batches.size());
    }
}

void SdlRenderer::Present() {
    const DriverCall marked;
    SDL_Renderer* renderer = m_renderer.get();
    if (!m_target) {
        SDL_RenderPresent(renderer);
        return;
    }
    // A GPU's back buffer keeps nothing once presented: it is filled from the kept target.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, m_target.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, m_target.get());
}

bool SdlRenderer::TargetReady() {
    if (!m_keepsTarget) {
        return true;
    }
    const glm::ivec2 size = outputSize();
    if (m_target && m_targetSize == size) {
        return true;
    }
    if (size.x <= 0 || size.y <= 0) {
        return false;  // a minimised window: nothing is drawn until it has a size again
    }
    // A new size (or the first frame): the target is made anew and drawn whole.
    DriverCall::Run(SDL_SetRenderTarget, m_renderer.get(), nullptr);
    m_target = MakeLayer(size, "kept frame");
    m_targetSize = m_target ? size : glm::ivec2{0, 0};
    if (!m_target) {
        m_keepsTarget = false;  // drawn straight to the window, whole every frame
        return false;
    }
    DriverCall::Run(SDL_SetRenderTarget, m_renderer.get(), m_target.get());
    return false;
}

TexturePtr SdlRenderer::MakeLayer(glm::ivec2 size, const char* what) {
    // The format of what is drawn to, so that drawing into the layer and copying it out gives
    // what drawing straight there would, to the bit.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Window* window = SDL_RenderGetWindow(m_renderer.get());
    if (m_target) {
        SDL_QueryTexture(m_target.get(), &format, nullptr, nullptr, nullptr);
    } else if (m_surface != nullptr) {
        format = m_surface->format->format;
    } else if (!m_keepsTarget && window != nullptr) {
        format = SDL_GetWindowPixelFormat(window);
    }
    TexturePtr texture(
        SDL_CreateTexture(m_renderer.get(), format, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (!texture) {
        engine::Log::Warning(
            std::string("The ") + what +
            " cannot be kept in a texture, so frames are drawn whole: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return texture;
}

void SdlRenderer::Rest() {
    ForgetBackdrop();
    m_backdrop.reset();
    m_backdropSize = {0, 0};
    m_layer = {};
    // A still screen draws no frames, so the frames' keep would never end for what it does not
    // show.
    EvictPictures(m_drawCount);
}

void SdlRenderer::ForgetBackdrop() {
    m_backdropBatches = 0;
    m_settledFrames = 0;
}

std::size_t SdlRenderer::UpdateBackdrop(const engine::DrawList& list, std::size_t unchanged) {
    if (m_backdropBatches > 0 && unchanged < m_backdropBatches) {
        // What it holds changed: it keeps what did not, or is made anew.
        m_backdropBatches = unchanged > 0 && ShrinkBackdrop(list, unchanged) ? unchanged : 0;
    }
    // Made, or made again to hold more of the frame, only once more of the first batches than
    // it holds stayed unchanged for a few frames running: a look that changes low in the frame
    // now and then does not have the whole backdrop drawn again every other frame, and the
    // first frames of a drag (the lifted picture growing, the pictures around it settling) do
    // not leave a backdrop that holds only part of the still scene under it.
    if (unchanged <= m_backdropBatches || m_backdropFailed) {
        m_settledFrames = 0;
        return m_backdropBatches;
    }
    m_settledBatches = m_settledFrames == 0 ? unchanged : std::min(m_settledBatches, unchanged);
    if (++m_settledFrames < BackdropSettleFrames) {
        return m_backdropBatches;
    }
    m_settledFrames = 0;
    const glm::ivec2 size = outputSize();
    if (size.x <= 0 || size.y <= 0) {
        return m_backdropBatches;
    }
    if (!m_backdrop || m_backdropSize != size) {
        m_backdropBatches = 0;
        m_backdrop = MakeLayer(size, "still backdrop");
        m_backdropSize = size;
        if (!m_backdrop) {
            m_backdropFailed = true;
            return 0;
        }
    }
    // Made from the last frame, it holds all that this one left as it was: what changed in the
    // frames settling (the lift that moved a picture to the top) is drawn again there. Grown,
    // drawing the few batches settled since over it costs less.
    if (m_backdropBatches == 0 && BackdropFromLastFrame(list, unchanged)) {
        m_backdropBatches = unchanged;
        return m_backdropBatches;
    }
    SDL_Renderer* renderer = m_renderer.get();
    DriverCall::Run(SDL_SetRenderTarget, renderer, m_backdrop.get());
    if (m_backdropBatches > 0) {
        // What it holds is still as drawn: the batches settled since are drawn over it, which
        // gives what drawing them all anew would, at the cost of those few.
        DrawBatches(list, m_backdropBatches, m_settledBatches, nullptr);
    } else {
        ClearAndDraw(list, m_settledBatches);
    }
    DriverCall::Run(SDL_SetRenderTarget, renderer, m_target.get());
    m_backdropBatches = m_settledBatches;
    return m_backdropBatches;
}

bool SdlRenderer::BackdropFromLastFrame(const engine::DrawList& list, std::size_t keep) {
    SDL_Surface* drawn = m_software ? SurfaceDrawnTo() : nullptr;
    const std::size_t lastBatches = m_layerBatchesBefore.size();
    Uint32 format = 0;
    int width = 0;
    int height = 0;
    if (drawn == nullptr || keep > lastBatches || !PlacesKnown(keep, lastBatches) ||
        SDL_QueryTexture(m_backdrop.get(), &format, nullptr, &width, &height) != 0 ||
        format != drawn->format->format || width != drawn->w || height != drawn->h) {
        return false;
    }
    // What the renderer has queued lands on the pixels first.
    SDL_RenderFlush(m_renderer.get());
    if (SDL_MUSTLOCK(drawn) && SDL_LockSurface(drawn) != 0) {
        return false;
    }
    const bool copied =
        SDL_UpdateTexture(m_backdrop.get(), nullptr, drawn->pixels, drawn->pitch) == 0;
    if (SDL_MUSTLOCK(drawn)) {
        SDL_UnlockSurface(drawn);
    }
    if (!copied) {
        return false;
    }
    m_backdropBatches = lastBatches;
    if (!ShrinkBackdrop(list, keep)) {
        m_backdropBatches = 0;  // holds the last frame whole: drawn anew
        return false;
    }
    ++m_backdropCopies;
    return true;
}

bool SdlRenderer::PlacesKnown(std::size_t first, std::size_t end) const {
    if (m_layerBatchesBefore.size() < end) {
        return false;
    }
    for (std::size_t b = first; b < end; ++b) {
        if (!m_layerBatchesBefore[b].small && m_layerBatchesBefore[b].count > 0) {
            return false;  // a big mesh: drawn anew whole
        }
    }
    return true;
}

int SdlRenderer::CullOutside(const engine::DrawList& list, const engine::DrawBatch& batch,
                             const glm::ivec4& clip) {
    return CullOutside(list, batch, clip, m_culled);
}

int SdlRenderer::CullOutside(const engine::DrawList& list, const engine::DrawBatch& batch,
                             const glm::ivec4& clip, std::vector<int>& out) {
    // A pixel more around a triangle, for its edge's rounding.
    const engine::Vec2 low = engine::Vec2(clip.x, clip.y) - 2.0f;
    const engine::Vec2 high = engine::Vec2(clip.x + clip.z, clip.y + clip.w) + 2.0f;
    const auto reaches = [&](const int* corners, int count) {
        const auto [lo, hi] = CornerBounds(list, corners, count);
        return lo.x < high.x && hi.x > low.x && lo.y < high.y && hi.y > low.y;
    };
    out.clear();
    // At once as big as the batch could need: not grown step by step in the frames it is culled.
    out.reserve(static_cast<std::size_t>(std::max(batch.indexCount, 0)));
    const int* indices = list.indices.data() + batch.firstIndex;
    const int end = batch.indexCount - batch.indexCount % 3;
    for (int i = 0; i < end;) {
        // The two halves of a quad (a, b, c), (c, d, a) go or stay together: SDL's software
        // renderer draws such a pair as one copy, and a lone half would be drawn otherwise.
        const int* t = indices + i;
        const bool quad = i + 6 <= end && IsQuad(t);
        const int size = quad ? 6 : 3;
        if (reaches(t, size)) {
            out.insert(out.end(), t, t + size);
        }
        i += size;
    }
    return static_cast<int>(out.size());
}

bool SdlRenderer::ShrinkBackdrop(const engine::DrawList& list, std::size_t keep) {
    if (!m_software || !PlacesKnown(keep, m_backdropBatches)) {
        return false;
    }
    // Where they were drawn, with a margin for filtering and for drawing on whole pixels: the
    // places of a row of pictures overlap, and are drawn again once.
    const glm::ivec2 size = outputSize();
    engine::Region places;
    for (std::size_t b = keep; b < m_backdropBatches; ++b) {
        const LayerBatch& drawn = m_layerBatchesBefore[b];
        if (drawn.count <= 0) {
            continue;
        }
        const glm::ivec2 low =
            glm::clamp(glm::ivec2(glm::floor(drawn.low)) - 3, glm::ivec2(0), size);
        const glm::ivec2 high =
            glm::clamp(glm::ivec2(glm::ceil(drawn.high)) + 3, glm::ivec2(0), size);
        places.Add({low, high - low});
    }
    SDL_Renderer* renderer = m_renderer.get();
    SDL_SetRenderTarget(renderer, m_backdrop.get());
    const engine::Color32 clear = engine::ToColor32(list.clearColor);
    const engine::Region areas = WholePictures(list, 0, places, keep);
    for (const glm::ivec4& area : areas.rects()) {
        const SDL_Rect rect{area.x, area.y, area.z, area.w};
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &rect);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        DrawBatches(list, 0, keep, &area);
    }
    SDL_SetRenderTarget(renderer, m_target.get());
    return true;
}

engine::Region SdlRenderer::WholePictures(const engine::DrawList& list, std::size_t first,
                                          const engine::Region& region, std::size_t end) const {
    // A rectangle grown over a picture may come to overlap another: they are merged and grown
    // again until none grows.
    engine::Region grown = region;
    for (;;) {
        engine::Region next;
        for (const glm::ivec4& rect : grown.rects()) {
            next.Add(WholePictures(list, first, rect, end));
        }
        if (next == grown) {
            return next;
        }
        grown = next;
    }
}

glm::ivec4 SdlRenderer::WholePictures(const engine::DrawList& list, std::size_t first,
                                      glm::ivec4 region, std::size_t end) const {
    const glm::ivec2 size = outputSize();
    glm::ivec2 low{region.x, region.y};
    glm::ivec2 high = low + glm::ivec2{region.z, region.w};
    if (high.x <= low.x || high.y <= low.y) {
        return region;
    }
    // Growing the region over one picture may reach another: until nothing is cut.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t b = first; b < list.batches.size() && b < end; ++b) {
            const engine::DrawBatch& batch = list.batches[b];
            if (!batch.texture) {
                continue;
            }
            const int last = batch.firstIndex + batch.indexCount;
            for (int i = batch.firstIndex; i + 2 < last; i += 3) {
                const auto [lo, hi] = CornerBounds(list, list.indices.data() + i, 3);
                const glm::ivec2 pictureLow =
                    glm::clamp(glm::ivec2(glm::floor(lo)) - 1, glm::ivec2(0), size);
                const glm::ivec2 pictureHigh =
                    glm::clamp(glm::ivec2(glm::ceil(hi)) + 1, glm::ivec2(0), size);
                const bool overlaps = pictureLow.x < high.x && pictureHigh.x > low.x &&
                                      pictureLow.y < high.y && pictureHigh.y > low.y;
                const bool inside = pictureLow.x >= low.x && pictureHigh.x <= high.x &&
                                    pictureLow.y >= low.y && pictureHigh.y <= high.y;
                if (overlaps && !inside) {
                    low = glm::min(low, pictureLow);
                    high = glm::max(high, pictureHigh);
                    grown = true;
                }
            }
        }
    }
    return {low, high - low};
}

void SdlRenderer::ConvertVertices(const engine::DrawList& list) {
    // The lists made from the draw list follow its room, so that they grow when it does rather
    // than at each frame that draws a little more than any before (a picture lifted, a burst).
    const std::size_t batches = list.batches.capacity();
    const std::size_t indices = list.indices.capacity();
    KeepRoom(m_vertices, list.vertices.capacity() + 4 * batches);  // and mesh pictures' quads
    KeepRoom(m_batchTextures, batches);
    KeepRoom(m_batchQuads, batches);
    KeepRoom(m_meshQuads, 6 * batches);
    KeepRoom(m_culled, indices);
    if (m_software) {
        KeepRoom(m_meshShape, 3 * MeshPictureMostTriangles);
        KeepRoom(m_layerBatches, batches);
        KeepRoom(m_layerBatchesBefore, batches);
        KeepRoom(m_layerCorners, indices);
        KeepRoom(m_layerCornersBefore, indices);
    }
    m_vertices.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::DrawVertex& v = list.vertices[i];
        m_vertices[i] = {{v.position.x, v.position.y},
                         {v.color.r, v.color.g, v.color.b, v.color.a},
                         {v.uv.x, v.uv.y}};
    }
    m_batchTextures.assign(list.batches.size(), nullptr);
    m_batchQuads.assign(list.batches.size(), -1);
    m_meshQuads.clear();
    if (m_software) {
        for (const engine::DrawBatch& batch : list.batches) {
            SnapWholeCopies(list, batch);
        }
        TintShadows(list);
        DrawMovingMeshesAsPictures(list);
        NoteMovingLayer(list);
    } else {
        MoveOffPixelCentres();
    }
}

void SdlRenderer::MoveOffPixelCentres() {
    // Far more than GL's rounding of positions in the window (a 256th of a pixel in Mesa),
    // far less than anything the eye sees.
    constexpr float Offset = 1.0f / 64.0f;
    for (SDL_Vertex& vertex : m_vertices) {
        vertex.position.y += Offset;
    }
}

void SdlRenderer::SnapWholeCopies(const engine::DrawList& list, const engine::DrawBatch& batch) {
    SDL_Texture* drawn = batch.texture ? TextureOf(batch.texture) : nullptr;
    if (drawn == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(drawn, nullptr, nullptr, &width, &height);
    const glm::vec2 texture{width, height};
    const int* t = list.indices.data() + batch.firstIndex;
    const int end = batch.indexCount - batch.indexCount % 6;
    for (int i = 0; i < end; i += 6, t += 6) {
        if (!IsQuad(t)) {
            continue;  // not the two halves of a quad
        }
        const int corners[4] = {t[0], t[1], t[2], t[4]};
        glm::vec2 lo{INFINITY, INFINITY};
        glm::vec2 hi{-INFINITY, -INFINITY};
        glm::vec2 uvLo{INFINITY, INFINITY};
        glm::vec2 uvHi{-INFINITY, -INFINITY};
        for (const int corner : corners) {
            const SDL_Vertex& v = m_vertices[static_cast<std::size_t>(corner)];
            lo = glm::min(lo, glm::vec2(v.position.x, v.position.y));
            hi = glm::max(hi, glm::vec2(v.position.x, v.position.y));
            uvLo = glm::min(uvLo, glm::vec2(v.tex_coord.x, v.tex_coord.y));
            uvHi = glm::max(uvHi, glm::vec2(v.tex_coord.x, v.tex_coord.y));
        }
        bool upright = true;
        for (const int corner : corners) {
            const SDL_FPoint p = m_vertices[static_cast<std::size_t>(corner)].position;
            upright = upright && (p.x == lo.x || p.x == hi.x) && (p.y == lo.y || p.y == hi.y);
        }
        const bool wholeTexture = glm::all(glm::lessThan(glm::abs(uvLo), glm::vec2(1e-4f))) &&
                                  glm::all(glm::lessThan(glm::abs(uvHi - 1.0f), glm::vec2(1e-4f)));
        if (!upright || !wholeTexture ||
            glm::any(glm::greaterThanEqual(glm::abs(hi - lo - texture), glm::vec2(1.0f)))) {
            continue;
        }
        const glm::vec2 low = glm::round(lo);
        for (const int corner : corners) {
            SDL_FPoint& p = m_vertices[static_cast<std::size_t>(corner)].position;
            p.x = p.x == lo.x ? low.x : low.x + texture.x;
            p.y = p.y == lo.y ? low.y : low.y + texture.y;
        }
    }
}

void SdlRenderer::DrawMovingMeshesAsPictures(const engine::DrawList& list) {
    const auto same = [](const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            const SDL_Vertex& u = a[i];
            const SDL_Vertex& v = b[i];
            if (std::abs(u.position.x - v.position.x) > 1e-3f ||
                std::abs(u.position.y - v.position.y) > 1e-3f || u.color.r != v.color.r ||
                u.color.g != v.color.g || u.color.b != v.color.b || u.color.a != v.color.a) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
        const engine::DrawBatch& batch = list.batches[b];
        if (batch.texture || batch.indexCount < 3 * MeshPictureTriangles ||
            batch.indexCount > 3 * MeshPictureMostTriangles) {
            continue;
        }
        const int* indices = list.indices.data() + batch.firstIndex;
        const int count = batch.indexCount - batch.indexCount % 3;
        const SDL_FPoint first = m_vertices[static_cast<std::size_t>(indices[0])].position;
        const engine::Vec2 origin{first.x, first.y};
        m_meshShape.clear();
        for (int i = 0; i < count; ++i) {
            SDL_Vertex v = m_vertices[static_cast<std::size_t>(indices[i])];
            v.position = {v.position.x - origin.x, v.position.y - origin.y};
            m_meshShape.push_back(v);
        }
        auto found = std::find_if(
            m_meshPictures.begin(), m_meshPictures.end(), [&](const MeshPicture& mesh) {
                return mesh.drawnFrame == m_drawCount - 1 && same(mesh.shape, m_meshShape);
            });
        if (found == m_meshPictures.end()) {
            // In the place of one the last frame did not draw, keeping its storage: a mesh
            // that changes every frame (a burst of particles) allocates nothing. One with room
            // for the shape first, so that meshes of different sizes taking turns do not grow
            // each other's.
            const auto unused = [&](const MeshPicture& mesh) {
                return mesh.drawnFrame < m_drawCount - 1;
            };
            auto free = std::find_if(
                m_meshPictures.begin(), m_meshPictures.end(), [&](const MeshPicture& mesh) {
                    return unused(mesh) && mesh.shape.capacity() >= m_meshShape.size();
                });
            if (free == m_meshPictures.end()) {
                free = std::find_if(m_meshPictures.begin(), m_meshPictures.end(), unused);
            }
            MeshPicture& added =
                free != m_meshPictures.end() ? *free : m_meshPictures.emplace_back();
            if (added.shape.capacity() < m_meshShape.size()) {
                // Twice the room: a burst whose particles come and go by chance grows it once,
                // not again whenever a frame holds a few more than any before.
                added.shape.reserve(std::max(2 * m_meshShape.size(), MeshShapeRoom));
            }
            added.shape.assign(m_meshShape.begin(), m_meshShape.end());
            added.origin = origin;
            added.movedFrames = 0;
            added.drawnFrame = m_drawCount;
            added.texture.reset();
            continue;
        }
        MeshPicture& mesh = *found;
        const bool moved = mesh.origin != origin;
        mesh.origin = origin;
        mesh.drawnFrame = m_drawCount;
        if (!mesh.texture) {
            mesh.movedFrames = moved ? mesh.movedFrames + 1 : 0;
            if (mesh.movedFrames < MeshSettleFrames) {
                continue;
            }
            engine::Vec2 lo{INFINITY, INFINITY};
            engine::Vec2 hi{-INFINITY, -INFINITY};
            for (const SDL_Vertex& v : mesh.shape) {
                lo = glm::min(lo, engine::Vec2(v.position.x, v.position.y));
                hi = glm::max(hi, engine::Vec2(v.position.x, v.position.y));
            }
            mesh.low = glm::ivec2(glm::floor(lo)) - 1;
            mesh.size = glm::ivec2(glm::ceil(hi)) + 1 - mesh.low;
            if (mesh.size.x > MeshPictureSide || mesh.size.y > MeshPictureSide) {
                mesh.movedFrames = INT32_MIN;  // too big to keep as a picture: drawn as it is
                continue;
            }
            mesh.texture = MeshTexture(mesh.shape, mesh.low, mesh.size);
            if (!mesh.texture) {
                mesh.movedFrames = INT32_MIN;
                continue;
            }
        }
        // On the whole pixel nearest to where it is, by less than the changed region's margin.
        const glm::vec2 at = glm::round(origin) + glm::vec2(mesh.low);
        const glm::vec2 end = at + glm::vec2(mesh.size);
        const int base = static_cast<int>(m_vertices.size());
        const SDL_Color white{255, 255, 255, 255};
        m_vertices.push_back({{at.x, at.y}, white, {0, 0}});
        m_vertices.push_back({{end.x, at.y}, white, {1, 0}});
        m_vertices.push_back({{end.x, end.y}, white, {1, 1}});
        m_vertices.push_back({{at.x, end.y}, white, {0, 1}});
        m_batchQuads[b] = static_cast<int>(m_meshQuads.size());
        for (const int i : {0, 1, 2, 2, 3, 0}) {
            m_meshQuads.push_back(base + i);
        }
        m_batchTextures[b] = mesh.texture.get();
    }
    for (MeshPicture& mesh : m_meshPictures) {
        if (mesh.drawnFrame != m_drawCount) {
            mesh.drawnFrame = -1;  // free
            mesh.texture.reset();
        }
    }
}

TexturePtr SdlRenderer::MeshTexture(const std::vector<SDL_Vertex>& shape, glm::ivec2 low,
                                    glm::ivec2 size) {
    SDL_Renderer* renderer = m_renderer.get();
    TexturePtr texture = ClearPicture(size);
    if (!texture) {
        return nullptr;
    }
    std::vector<SDL_Vertex>& corners = m_meshCorners;
    corners.assign(shape.begin(), shape.end());
    MoveBack(corners, low);
    // Its triangles' own colours and coverage, blended later in one copy; they share edges
    // without overlapping, so each pixel is written by one of them.
    SDL_RenderGeometry(renderer, nullptr, corners.data(), static_cast<int>(corners.size()), nullptr,
                       0);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, m_target.get());
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return texture;
}

TexturePtr SdlRenderer::ClearPicture(glm::ivec2 size) {
    SDL_Renderer* renderer = m_renderer.get();
    TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (!texture) {
        return nullptr;
    }
    SDL_SetRenderTarget(renderer, texture.get());
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer);
    return texture;
}

void SdlRenderer::MoveBack(std::vector<SDL_Vertex>& vertices, glm::ivec2 low) {
    for (SDL_Vertex& v : vertices) {
        v.position = {v.position.x - static_cast<float>(low.x),
                      v.position.y - static_cast<float>(low.y)};
    }
}

void SdlRenderer::ClearAndDraw(const engine::DrawList& list, std::size_t batchCount) {
    SDL_Renderer* renderer = m_renderer.get();
    const engine::Color32 clear = engine::ToColor32(list.clearColor);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
    DrawBatches(list, 0, batchCount, nullptr);
}

void SdlRenderer::DrawBatches(const engine::DrawList& list, std::size_t first, std::size_t end,
                              const glm::ivec4* region) {
    SDL_Renderer* renderer = m_renderer.get();
    const int vertexCount = static_cast<int>(m_vertices.size());
    for (std::size_t b = first; b < end && b < list.batches.size(); ++b) {
        if (b == m_layer.first && m_layer.shown && m_layer.end <= end && BlendLayer(region)) {
            b = m_layer.end - 1;
            continue;
        }
        const engine::DrawBatch& batch = list.batches[b];
        SDL_Texture* texture = nullptr;
        if (batch.texture) {
            SDL_Texture* own = TextureOf(batch.texture);
            if (own == nullptr) {
                continue;  // a text or a raster let go since; its graphic asks again
            }
            texture = m_batchTextures[b] != nullptr ? m_batchTextures[b] : own;
        } else {
            texture = m_batchTextures[b];
        }
        glm::ivec4 clip{0, 0, 0, 0};
        if (batch.clipped || region != nullptr) {
            clip = batch.clipped ? batch.clip : *region;
            if (batch.clipped && region != nullptr) {
                clip = Overlap(clip, *region);
            }
            if (clip.z <= 0 || clip.w <= 0) {
                continue;
            }
            const SDL_Rect rect{clip.x, clip.y, clip.z, clip.w};
            SDL_RenderSetClipRect(renderer, &rect);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        if (batch.indexCount > 0) {
            const int* indices = list.indices.data() + batch.firstIndex;
            int count = batch.indexCount;
            if (m_batchQuads[b] >= 0) {
                indices = m_meshQuads.data() + m_batchQuads[b];
                count = 6;
            } else if (batch.clipped || region != nullptr) {
                count = CullOutside(list, batch, clip);
                indices = m_culled.data();
            }
            if (count > 0) {
                if (texture == nullptr && m_software) {
                    DrawShapes(*renderer, m_vertices, indices, count);
                } else {
                    SDL_RenderGeometry(renderer, texture, m_vertices.data(), vertexCount, indices,
                                       count);
                }
            }
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderer::DrawShapes(SDL_Renderer& renderer, const std::vector<SDL_Vertex>& vertices,
                             const int* indices, int count) {
    const auto opaque = [&](int i) {
        return vertices[indices[i]].color.a == 255 && vertices[indices[i + 1]].color.a == 255 &&
               vertices[indices[i + 2]].color.a == 255;
    };
    const int vertexCount = static_cast<int>(vertices.size());
    for (int start = 0; start + 3 <= count;) {
        const bool solid = opaque(start);
        int end = start + 3;
        while (end + 3 <= count && opaque(end) == solid) {
            end += 3;
        }
        SDL_SetRenderDrawBlendMode(&renderer, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(&renderer, nullptr, vertices.data(), vertexCount, indices + start,
                           end - start);
        start = end;
    }
    SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
}

// ---- Whole frames in strips

int SdlRenderer::PaintStripThread(void* strip) {
    Strip& painted = *static_cast<Strip*>(strip);
    painted.owner->PaintStrip(*painted.list, painted.batches, painted);
    return 0;
}

std::size_t SdlRenderer::PaintInStrips(const engine::DrawList& list) {
    std::size_t shapes = 0;
    while (shapes < list.batches.size() && !list.batches[shapes].texture) {
        ++shapes;
    }
    if (!m_software || m_stripCount < 2 || shapes == 0) {
        return 0;
    }
    SDL_Surface* pixels = SurfaceDrawnTo();
    if (pixels == nullptr || pixels->h < 2 * m_stripCount || SDL_MUSTLOCK(pixels)) {
        return 0;
    }
    std::vector<Strip>& strips = m_strips;
    strips.resize(static_cast<std::size_t>(m_stripCount));
    for (int i = 0; i < m_stripCount; ++i) {
        Strip& strip = strips[static_cast<std::size_t>(i)];
        const int top = pixels->h * i / m_stripCount;
        const int bottom = pixels->h * (i + 1) / m_stripCount;
        strip.rect = {0, top, pixels->w, bottom - top};
        strip.view.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels->pixels, pixels->w, pixels->h,
                                                            pixels->format->BitsPerPixel,
                                                            pixels->pitch, pixels->format->format));
        if (strip.view) {
            strip.renderer.reset(SDL_CreateSoftwareRenderer(strip.view.get()));
        }
        if (!strip.renderer) {
            return 0;  // drawn the usual way
        }
    }
    // What the renderer has queued lands on the pixels before the strips paint over them.
    SDL_RenderFlush(m_renderer.get());
    // SDL's own threads: SDL keeps per-thread state (its error text) that it frees only when
    // a thread of its own ends.
    std::vector<SDL_Thread*>& painters = m_painters;
    painters.clear();
    for (std::size_t i = 1; i < strips.size(); ++i) {
        strips[i].owner = this;
        strips[i].list = &list;
        strips[i].batches = shapes;
        if (SDL_Thread* painter = SDL_CreateThread(&PaintStripThread, "strip", &strips[i])) {
            painters.push_back(painter);
        } else {
            PaintStrip(list, shapes, strips[i]);
        }
    }
    PaintStrip(list, shapes, strips[0]);
    for (SDL_Thread* painter : painters) {
        SDL_WaitThread(painter, nullptr);
    }
    for (Strip& strip : strips) {
        strip.renderer.reset();
        strip.view.reset();
    }
    return shapes;
}

void SdlRenderer::PaintStrip(const engine::DrawList& list, std::size_t batches,
                             Strip& strip) const {
    SDL_Renderer* renderer = strip.renderer.get();
    const engine::Color32 clear = engine::ToColor32(list.clearColor);
    const SDL_Rect area{strip.rect.x, strip.rect.y, strip.rect.z, strip.rect.w};
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &area);
    for (std::size_t b = 0; b < batches; ++b) {
        const engine::DrawBatch& batch = list.batches[b];
        const glm::ivec4 clip = batch.clipped ? Overlap(batch.clip, strip.rect) : strip.rect;
        if (clip.z <= 0 || clip.w <= 0 || batch.indexCount <= 0) {
            continue;
        }
        const SDL_Rect rect{clip.x, clip.y, clip.z, clip.w};
        SDL_RenderSetClipRect(renderer, &rect);
        const int count = CullOutside(list, batch, clip, strip.culled);
        DrawShapes(*renderer, m_vertices, strip.culled.data(), count);
    }
    SDL_RenderFlush(renderer);
}

std::vector<engine::Color32> SdlRenderer::ReadPixels() const {
    const glm::ivec2 size = outputSize();
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(size.x) * size.y);
    if (pixels.empty()) {
        return pixels;
    }
    if (DriverCall::Run(SDL_RenderReadPixels, m_renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                        pixels.data(), size.x * 4) != 0) {
        engine::Log::Error(std::string("The drawn frame cannot be read back: ") + SDL_GetError());
        pixels.clear();
    }
    return pixels;
}

bool SdlRenderer::SavePng(const std::filesystem::path& path) const {
    const auto fail = [&](const std::string& reason) {
        engine::Log::Error("Cannot write the screenshot " + path.string() + ": " + reason);
        return false;
    };
    std::vector<engine::Color32> pixels = ReadPixels();
    const glm::ivec2 size = outputSize();
    if (pixels.empty()) {
        return fail("the renderer could not read its pixels");
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32,
                                                          size.x * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return fail(SDL_GetError());
    }
    if (std::string why; !PngSurface::Write(*surface, path, why)) {
        return fail(why);
    }
    return true;
}

}  // namespace sdl
