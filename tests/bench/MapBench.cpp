// A frame of the map with nothing moving (every level completed, the hand's run over, between
// the buttons' dances): one step of the whole game and the draw list built and compared with
// the last one drawn. Reports the time per frame, the heap allocations per frame and how many
// frames were drawn (none, while nothing moves).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/LaunchOptions.h"
#include "backends/headless/HeadlessRenderer.h"
#include "bench/AllocationCounter.h"
#include "menu/MainMenu.h"
#include "persistence/PrefsController.h"
#include "support/HeadlessGame.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

void BM_IdleMapFrame(benchmark::State& state) {
    const engine::Screen screen = *LaunchOptions::DeviceScreen("phone");
    headless::HeadlessRenderer renderer({screen.width, screen.height},
                                        test::AssetDirectory() / "pictures");
    test::HeadlessGame game;
    game.game().engine().setScreen(screen);
    game.StartMainScene();
    for (auto& level : PrefsController::Instance().levels()) {
        level.setValue(LevelCompletion::COMPLETED);
    }
    MainMenu& menu = game.Get<MainMenu>();
    menu.object().SetActive(false);
    menu.object().SetActive(true);
    const auto quiet = [&] {
        float next = 1e9f;
        for (int i = 0; i < menu.buttonCount(); ++i) {
            next = std::min(next, menu.button(i)->animator()->nextChangeIn());
        }
        return next;
    };
    // Past the hand's run, then to the start of a stretch in which no button moves.
    for (int i = 0; i < 8 * 60 || quiet() < 1.0f; ++i) {
        game.Step(Frame);
        game.game().engine().Render(renderer);
    }

    int drawn = 0;
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        game.Step(Frame);
        drawn += game.game().engine().Render(renderer) ? 1 : 0;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
    state.counters["frames_drawn"] = static_cast<double>(drawn);
}
// Within the stretch in which nothing moves.
BENCHMARK(BM_IdleMapFrame)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
