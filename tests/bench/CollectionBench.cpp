// The frame in which a child first opens the collection: the navigator shows it, its 124 cells
// are made and laid out, and the frame's draw list is built with every cell's picture, on the
// phone screen with the headless renderer (which keeps the list and never rasterises it).
// "prepared" is the game as it runs: the pictures were rasterised on worker threads while the
// map showed, so the frame only makes textures of them; it stays well inside the 16.7 ms of a
// frame at 60 fps. "cold" opens it before any picture was prepared, so the frame waits for all
// of them to be rasterised: the stall the preparation saves.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "support/HeadlessGame.h"

namespace {

void BM_CollectionFirstOpening(benchmark::State& state) {
    const bool prepared = state.range(0) != 0;
    const engine::Screen screen = *LaunchOptions::DeviceScreen("phone");
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto renderer = std::make_unique<headless::HeadlessRenderer>(
            glm::ivec2{screen.width, screen.height}, test::AssetDirectory() / "pictures");
        auto game = std::make_unique<test::HeadlessGame>();
        game->game().engine().setScreen(screen);
        game->StartMainScene();
        if (prepared) {
            game->Step();
            game->game().engine().Render(*renderer);
            renderer->sdlRenderer().FinishPreparing();
        }
        state.ResumeTiming();

        game->navigator().ShowCollection();
        game->Step();
        game->game().engine().Render(*renderer);

        state.PauseTiming();
        game.reset();
        renderer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CollectionFirstOpening)
    ->ArgName("prepared")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
