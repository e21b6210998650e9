// The drawing of a run without a display: the same SdlRenderer as the window's, over SDL's
// software renderer on a surface of the screen's size. Rasterising a frame in software is
// slow, so Draw only keeps a copy of the frame's draw list; the frame is rasterised when a test
// or the entry point asks to see it (Screenshot, Pixel), and only once until the next Draw.
// Pictures and texts are loaded and cached as on the window. Resize replaces the surface and
// its textures (handles from before read as nothing, and the next frames ask again). Main
// thread only; no display or video driver is needed.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "backends/sdl/SdlPtr.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/backend/Renderer.h"

namespace headless {

class HeadlessRenderer : public engine::Renderer {
public:
    HeadlessRenderer(glm::ivec2 size, std::filesystem::path assetRoot,
                     sdl::SdlRenderer::Fonts fonts = sdl::SdlRenderer::Fonts::Default());
    ~HeadlessRenderer() override;
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    // ---- engine::Renderer
    glm::ivec2 outputSize() const override { return m_size; }
    engine::TextureInfo Picture(const engine::Sprite& sprite, glm::ivec2 pixelSize) override;
    // Prepared on worker threads as on the window; a picture asked for before it is ready is
    // waited for, so every run draws the same frames.
    void Prepare(const engine::Sprite& sprite, glm::ivec2 pixelSize) override;
    // Waits for every pending preparation, so every run draws the same frames.
    std::uint64_t AdoptPrepared() override { return m_renderer->AdoptPrepared(); }
    bool preparing() const override { return m_renderer->preparing(); }
    std::uint64_t replacedTextures() const override { return m_renderer->replacedTextures(); }
    void HoldPictures(std::span<const engine::Sprite* const> pictures,
                      bool screensChanged) override {
        m_renderer->HoldPictures(pictures, screensChanged);
    }
    engine::TextureInfo Text(std::string_view text, float pixelSize, bool bold) override;
    // Keeps the list for a later rasterisation; draws nothing yet.
    void Draw(const engine::DrawList& list) override;

    // ---- Seeing a frame
    // Rasterises the last kept frame and writes it as a PNG; false (and logged) on failure.
    bool Screenshot(const std::filesystem::path& path);
    // The colour at pixel (x, y) of the last kept frame, y downwards from the top as in draw
    // lists; transparent black outside the surface.
    engine::Color32 Pixel(int x, int y);
    // Every pixel of the last kept frame, row by row from the top.
    const std::vector<engine::Color32>& Pixels();

    void Resize(glm::ivec2 size);
    const engine::DrawList& keptList() const { return m_kept; }
    // How many frames were rasterised so far.
    int rasterisedFrames() const { return m_rasterisedFrames; }
    sdl::SdlRenderer& sdlRenderer() { return *m_renderer; }

private:
    void Rasterise();

    std::filesystem::path m_assetRoot;
    sdl::SdlRenderer::Fonts m_fonts;
    glm::ivec2 m_size{0, 0};
    sdl::SurfacePtr m_surface;
    std::unique_ptr<sdl::SdlRenderer> m_renderer;
    engine::DrawList m_kept;
    bool m_rasterised = false;
    std::vector<engine::Color32> m_pixels;
    int m_rasterisedFrames = 0;
};

}  // namespace headless
