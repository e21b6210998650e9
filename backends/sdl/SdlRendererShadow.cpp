// The soft shadows of pictures, for SdlRenderer::Picture of a sprite with the shadow effect.
#include <SDL.h>

#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SvgPicture.h"
#include "engine/core/Log.h"
#include "engine/ui/SoftShadow.h"

namespace sdl {

namespace {

// After the picture's name in the cache: no picture file is named with it.
constexpr std::string_view ShadowSuffix = "\n shadow";

// The alpha of a straight-alpha ARGB8888 surface, into `mask` (its storage reused).
void AlphaOf(SDL_Surface& surface, engine::AlphaMask& mask) {
    mask.size = {surface.w, surface.h};
    mask.alpha.resize(static_cast<std::size_t>(surface.w) * surface.h);
    SDL_LockSurface(&surface);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            mask.alpha[static_cast<std::size_t>(y) * surface.w + x] =
                static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(&surface);
}

// In the tint's colour, with the mask times the tint's alpha as its alpha; white, so that the
// drawing tint alone sets its colour. Rounded as SDL rounds a tint when it draws.
SurfacePtr TintedWithAlpha(const engine::AlphaMask& mask,
                           engine::Color32 tint = {255, 255, 255, 255}) {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, mask.size.x, mask.size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return nullptr;
    }
    const std::uint32_t colour =
        (std::uint32_t{tint.r} << 16) | (std::uint32_t{tint.g} << 8) | std::uint32_t{tint.b};
    SDL_LockSurface(surface.get());
    for (int y = 0; y < mask.size.y; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < mask.size.x; ++x) {
            const std::uint32_t alpha = mask.At(x, y) * std::uint32_t{tint.a} / 255u;
            row[x] = (alpha << 24) | colour;
        }
    }
    SDL_UnlockSurface(surface.get());
    return surface;
}

}  // namespace

const std::string& SdlRenderer::ShadowKey(const std::string& name) {
    m_shadowKey.assign(name);
    m_shadowKey += ShadowSuffix;
    return m_shadowKey;
}

engine::TextureInfo SdlRenderer::ShadowPicture(const std::string& name, glm::ivec2 pixelSize) {
    // A picture still on a worker is waited for: its shadow is made from its raster.
    if (m_preparing.contains(name)) {
        Adopt(name, true);
    }
    // The picture itself, grown as it would be for this size; the shadow follows its raster.
    m_shadowOf.name.assign(name);
    const engine::TextureInfo picture = Picture(m_shadowOf, pixelSize);
    auto found = m_pictures.find(ShadowKey(name));
    if (found == m_pictures.end()) {
        found = m_pictures.try_emplace(m_shadowKey).first;
    }
    PictureEntry& entry = found->second;
    Raster& raster = entry.rasters[0];
    const engine::TextureInfo& shadow = raster.info;
    if (!picture.handle || (shadow.handle && shadow.size - 2 * shadow.padding == picture.size)) {
        return Use(raster);  // made, or broken: its picture logged why
    }
    SurfacePtr shape = ShapeOf(name, picture.size);
    if (!shape) {
        return Use(raster);
    }
    // Made in kept storage: a picture lifted again makes its shadow without allocating.
    AlphaOf(*shape, m_shadowShape);
    engine::AlphaMask& mask = m_shadowMask;
    engine::SoftShadow::Blur(m_shadowShape, mask, m_shadowScratch);
    ++m_rasterisations;
    SurfacePtr surface = TintedWithAlpha(mask);
    TexturePtr texture = surface ? MakeTexture(*surface, "shadow of picture", name) : nullptr;
    if (texture) {
        raster.info = {
            Keep(std::move(texture), raster.info.handle ? raster.info.handle : raster.released),
            mask.size, engine::SoftShadow::Padding({shape->w, shape->h})};
        if (m_software) {
            TintedShadow& tinted = m_tintedShadows[raster.info.handle.id];
            tinted.mask.size = mask.size;
            tinted.mask.alpha.assign(mask.alpha.begin(), mask.alpha.end());
            tinted.tint = {255, 255, 255, 255};
            tinted.texture = nullptr;
        }
    }
    return Use(raster);
}

void SdlRenderer::TintShadows(const engine::DrawList& list) {
    if (m_tintedShadows.empty()) {
        return;
    }
    constexpr engine::Color32 White{255, 255, 255, 255};
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
        const engine::DrawBatch& batch = list.batches[b];
        const auto found =
            batch.texture ? m_tintedShadows.find(batch.texture.id) : m_tintedShadows.end();
        if (found == m_tintedShadows.end() || batch.indexCount <= 0) {
            continue;
        }
        // One tint over the whole batch, as SDL would take it for a copy.
        const int* indices = list.indices.data() + batch.firstIndex;
        const SDL_Color first = m_vertices[static_cast<std::size_t>(indices[0])].color;
        const engine::Color32 tint{first.r, first.g, first.b, first.a};
        bool uniform = true;
        for (int i = 1; i < batch.indexCount && uniform; ++i) {
            const SDL_Color c = m_vertices[static_cast<std::size_t>(indices[i])].color;
            uniform = c.r == first.r && c.g == first.g && c.b == first.b && c.a == first.a;
        }
        if (!uniform || tint == White || found->second.mask.alpha.empty()) {
            continue;
        }
        TintedShadow& shadow = found->second;
        if (!shadow.texture || shadow.tint != tint) {
            SurfacePtr surface = TintedWithAlpha(shadow.mask, tint);
            shadow.texture = surface ? MakeTexture(*surface, "tinted shadow") : nullptr;
            shadow.tint = tint;
        }
        if (!shadow.texture) {
            continue;
        }
        shadow.drawnFrame = m_drawCount;
        m_batchTextures[b] = shadow.texture.get();
        for (int i = 0; i < batch.indexCount; ++i) {
            m_vertices[static_cast<std::size_t>(indices[i])].color = {255, 255, 255, 255};
        }
    }
    for (auto& [id, shadow] : m_tintedShadows) {
        if (shadow.drawnFrame != m_drawCount) {
            shadow.texture.reset();
        }
    }
}

SurfacePtr SdlRenderer::ShapeOf(const std::string& name, glm::ivec2 size) {
    const auto found = m_pictures.find(name);
    if (found == m_pictures.end()) {
        return nullptr;
    }
    const PictureEntry& picture = found->second;
    if (picture.svg) {
        std::string error;
        SurfacePtr surface = picture.svg->Rasterise(size, error);
        if (!surface) {
            engine::Log::Error("The shadow of picture '" + name + "' cannot be drawn: " + error);
        }
        return surface;
    }
    // A PNG: read again, as its texture cannot be read back.
    std::filesystem::path file = m_assetRoot / name;
    if (file.extension() != ".png") {
        file += ".png";
    }
    std::string error;
    SurfacePtr surface = ReadPng(file, error);
    if (!surface) {
        engine::Log::Error("The shadow of picture '" + name + "' cannot be drawn: " + error);
    }
    return surface;
}

}  // namespace sdl
