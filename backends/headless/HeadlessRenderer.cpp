/*
 * Keeps each frame as a draw list and turns it into pixels only on demand, through an SdlRenderer
 * over a surface in memory. Draw and Resize clear m_rasterised, and Screenshot, Pixels and Pixel
 * all go through Rasterise, which does the work once and sets it again. Pictures and texts are
 * passed straight to the inner renderer.
 */
#include "backends/headless/HeadlessRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace headless {

HeadlessRenderer::HeadlessRenderer(glm::ivec2 size, std::filesystem::path assetRoot,
                                   sdl::SdlRenderer::Fonts fonts)
    : m_assetRoot(std::move(assetRoot)), m_fonts(std::move(fonts)) {
    Resize(size);
}

HeadlessRenderer::~HeadlessRenderer() {
    // The renderer draws on the surface, so it goes first.
    m_renderer.reset();
    m_surface.reset();
}

void HeadlessRenderer::Resize(glm::ivec2 size) {
    // The old renderer draws on the old surface, so it must be gone before m_surface is replaced
    // below.
    m_renderer.reset();
    // A size of zero or less becomes one pixel, so 0 x -5 gives a 1 x 1 surface.
    m_size = glm::max(size, glm::ivec2{1, 1});
    m_surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, m_size.x, m_size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!m_surface) {
        throw std::runtime_error("no memory for a headless screen of " + std::to_string(m_size.x) +
                                 "x" + std::to_string(m_size.y) + " pixels: " + SDL_GetError());
    }
    sdl::RendererPtr software(SDL_CreateSoftwareRenderer(m_surface.get()));
    if (!software) {
        throw std::runtime_error(std::string("SDL's software renderer did not start: ") +
                                 SDL_GetError());
    }
    m_renderer = std::make_unique<sdl::SdlRenderer>(std::move(software), m_assetRoot, m_fonts);
    m_renderer->setWaitForPreparedPictures(true);
    // The kept list may hold handles of the renderer just destroyed, so it is dropped; until the
    // next Draw, a screenshot shows an empty list.
    m_kept.Clear();
    m_rasterised = false;
}

engine::TextureInfo HeadlessRenderer::Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) {
    return m_renderer->Picture(sprite, pixelSize);
}

void HeadlessRenderer::Prepare(const engine::Sprite& sprite, glm::ivec2 pixelSize) {
    m_renderer->Prepare(sprite, pixelSize);
}

engine::TextureInfo HeadlessRenderer::Text(std::string_view text, float pixelSize, bool bold) {
    return m_renderer->Text(text, pixelSize, bold);
}

void HeadlessRenderer::Draw(const engine::DrawList& list) {
    m_kept = list;
    m_rasterised = false;
    m_renderer->FrameHandedOver();
}

void HeadlessRenderer::Rasterise() {
    if (m_rasterised) {
        return;
    }
    m_renderer->Rasterise(m_kept);
    // The pixels are copied out here, so repeated Pixel calls on one frame only index m_pixels.
    m_pixels = m_renderer->ReadPixels();
    m_rasterised = true;
    ++m_rasterisedFrames;
}

bool HeadlessRenderer::Screenshot(const std::filesystem::path& path) {
    Rasterise();
    return m_renderer->SavePng(path);
}

const std::vector<engine::Color32>& HeadlessRenderer::Pixels() {
    Rasterise();
    return m_pixels;
}

engine::Color32 HeadlessRenderer::Pixel(int x, int y) {
    Rasterise();
    if (x < 0 || y < 0 || x >= m_size.x || y >= m_size.y || m_pixels.empty()) {
        return {0, 0, 0, 0};
    }
    // Rows follow each other without padding: at width 320, pixel (5, 2) is entry 2 * 320 + 5 =
    // 645.
    return m_pixels[static_cast<std::size_t>(y) * m_size.x + x];
}

}  // namespace headless
