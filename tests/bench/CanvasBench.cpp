// One frame of a busy canvas on the headless backend, as a crowded level over the map would
// draw: 30 pictures of 30 different textures (one of them dragged each frame, a few turned), the
// map's 20-point path growing along its spline, a collection grid of 150 cells and a firework of
// 200 live particles. A frame is the game side only: Step (input, routines, particles, layout)
// and Render (walking the canvas into a draw list, which the headless renderer keeps without
// rasterising). Once the first frames have grown every list, a steady frame must allocate
// nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/ui/GridLayout.h"
#include "support/CanvasScene.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "ui/UISplineRenderer.h"

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

constexpr int Pictures = 30;
constexpr int PathPoints = 20;
constexpr int Cells = 150;
constexpr int Particles = 200;

// A small picture of its own colour for each index, so that every picture is a texture (and a
// batch) of its own, as the pictures of a level are.
void WritePictures(const std::filesystem::path& folder) {
    for (int i = 0; i < Pictures; ++i) {
        std::ofstream(folder / ("picture-" + std::to_string(i) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\">"
            << "<circle cx=\"16\" cy=\"16\" r=\"14\" fill=\"rgb(" << (i * 37) % 256 << ','
            << (i * 91) % 256 << ',' << (i * 53) % 256 << ")\"/>"
            << "<rect x=\"9\" y=\"9\" width=\"14\" height=\"8\" fill=\"#ffffff\"/></svg>";
    }
}

class BusyCanvas {
public:
    BusyCanvas() {
        WritePictures(m_assets.path());
        m_game.engine().setScreen({1920, 1080, Rect{0, 0, 1920, 1080}});
        m_renderer =
            std::make_unique<headless::HeadlessRenderer>(glm::ivec2{1920, 1080}, m_assets.path());
        engine::World& world = m_game.world();
        world.CreateObject("Camera").AddComponent<engine::Camera>();
        // The game's canvas on a phone: 640 units tall.
        m_canvas = std::make_unique<test::CanvasScene>(m_game, 1080.0f / 640.0f);

        auto& path = m_canvas->Element("Path", m_canvas->root(), Rect{0, 0, 1138, 640})
                         .AddComponent<UI::UISplineRenderer>();
        auto points = std::make_shared<std::vector<Vec2>>();
        for (int i = 0; i < PathPoints; ++i) {
            const float x = static_cast<float>(i);
            points->push_back({x * 55 - 520, std::sin(x * 0.7f) * 200});
        }
        path.setPositions(points);
        path.setWidth(14);
        m_path = path;

        SceneObject& grid = m_canvas->Element("Grid", m_canvas->root(), Rect{40, 20, 1058, 600});
        auto& layout = grid.AddComponent<engine::GridLayout>();
        layout.setColumns(15);
        layout.setCellSize({60, 60});
        layout.setSpacing({8, 8});
        for (int i = 0; i < Cells; ++i) {
            m_canvas->Box("Cell" + std::to_string(i), grid, Rect{},
                          {0.5f + 0.003f * static_cast<float>(i), 0.7f, 0.9f, 1});
        }

        for (int i = 0; i < Pictures; ++i) {
            const float column = static_cast<float>(i % 10);
            const float row = static_cast<float>(i / 10);
            SceneObject& picture = m_canvas->Box("Picture" + std::to_string(i),
                                                 Rect{column * 110 + 20, row * 200 + 40, 100, 100});
            auto* image = picture.GetComponent<engine::Image>();
            image->setSprite(engine::Sprite{"picture-" + std::to_string(i)});
            image->setPreserveAspect(true);
            if (i % 4 == 0) {
                picture.rect().setLocalEulerAngles({0, 0, 12});
            }
            if (i == 0) {
                m_dragged = picture;
            }
        }

        SceneObject& firework =
            m_canvas->Element("Firework", m_canvas->root(), Rect{469, 220, 200, 200});
        auto& particles = firework.AddComponent<engine::ParticleSystem>();
        particles.setMaxParticles(Particles);
        particles.setLooping(true);
        // Twice as many births as fit: the system stays full, with particles dying and born in
        // every frame.
        particles.setRateOverTime(2.0f * Particles);
        particles.setStartLifetime({1.0f, 1.5f});
        particles.setStartSpeed({80, 240});
        particles.setStartSize({6, 14});
        particles.setGravity(150);
        particles.setShape(engine::ParticleSystem::Shape::STAR);
        particles.setAlphaOverLifetime({1, 0, 0.5f});
        particles.Play();
        m_particles = particles;
    }

    // One frame of 1/60 s: the dragged picture follows a circle and the path grows, starting
    // over when it is whole.
    void Frame() {
        ++m_frame;
        const float t = static_cast<float>(m_frame) / 60.0f;
        m_dragged->rect().setAnchoredPosition({569 + 300 * std::cos(t), 320 + 200 * std::sin(t)});
        m_path->setProgress(1.0f + static_cast<float>(m_frame % 120) * (PathPoints - 2) / 120.0f);
        m_game.Step();
        m_game.engine().Render(*m_renderer);
    }
    // Enough frames for the particles to fill up and the path to grow whole once.
    void WarmUp() {
        for (int i = 0; i < 150; ++i) {
            Frame();
        }
    }

    const engine::DrawList& drawList() { return m_game.engine().drawList(); }
    int liveParticles() const { return m_particles->particleCount(); }

private:
    test::TestEngine m_game;
    test::TempDir m_assets;
    std::unique_ptr<headless::HeadlessRenderer> m_renderer;
    std::unique_ptr<test::CanvasScene> m_canvas;
    engine::Ref<UI::UISplineRenderer> m_path;
    engine::Ref<engine::ParticleSystem> m_particles;
    engine::Ref<SceneObject> m_dragged;
    int m_frame = 0;
};

void BM_BusyCanvasFrame(benchmark::State& state) {
    BusyCanvas canvas;
    canvas.WarmUp();
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        canvas.Frame();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = canvas.liveParticles();
    state.counters["vertices"] = static_cast<double>(canvas.drawList().vertices.size());
    state.counters["batches"] = static_cast<double>(canvas.drawList().batches.size());
}
BENCHMARK(BM_BusyCanvasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
