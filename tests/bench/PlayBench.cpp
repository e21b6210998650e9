// A frame of the game playing itself, as --autoplay runs it: the auto player's input, one step
// of the whole game (event system, routines, tweens, refills, particles, the overlay, the map's
// walk) and the frame's draw list handed to the headless renderer, which keeps it and never
// rasterises it. The game goes on from level to level over the iterations, so the average
// covers drags, flights, refills and celebrations. Reports the game-side time per frame and
// the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "app/AutoPlayer.h"
#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "bench/AllocationCounter.h"
#include "persistence/PrefsController.h"
#include "support/HeadlessGame.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;
// Big enough for every picture of a board held at 1.2 times its size on the phone screen, so
// that no picture is rasterised again while frames are measured.
constexpr int WarmRasterSide = 512;
// Half a minute of play at 60 frames a second: level 1 is played before measuring, and each
// level takes well over 5 s, so the measured frames stay within the next five levels.
constexpr int MeasuredFrames = 1800;
constexpr int LevelsReached = 7;

void BM_AutoplayFrame(benchmark::State& state) {
    const engine::Screen screen = *LaunchOptions::DeviceScreen("phone");
    headless::HeadlessRenderer renderer({screen.width, screen.height},
                                        test::AssetDirectory() / "pictures");
    test::HeadlessGame game;
    game.game().engine().setScreen(screen);
    game.StartMainScene();
    AutoPlayer player;
    auto frame = [&] {
        player.Update(game.game());
        game.Step(Frame);
        game.game().engine().Render(renderer);
    };

    // Loading pictures is the backend's work, not the game's: every picture the measured levels
    // deal is rasterised before measuring, and the first level is played once so that the
    // game's own buttons, the hand and the celebration have been drawn too.
    const auto& levels = test::ShippedContent().levels;
    for (int i = 0; i < LevelsReached && i < static_cast<int>(levels.size()); ++i) {
        for (const std::string& picture : levels[i].pictures) {
            renderer.Picture(engine::Sprite{picture}, {WarmRasterSide, WarmRasterSide});
        }
    }
    SceneController& navigator = game.navigator();
    while (navigator.currentLevel() != 1) {
        frame();
    }

    const int dropsBefore = player.dropsMade();
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        frame();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
    state.counters["drops"] = static_cast<double>(player.dropsMade() - dropsBefore);
    int completed = 0;
    for (const auto& level : PrefsController::Instance().levels()) {
        completed += level.value() == LevelCompletion::COMPLETED ? 1 : 0;
    }
    state.counters["levels_completed"] = static_cast<double>(completed);
}
// A fixed stretch of play, whatever the time budget, so that every run averages the same frames.
BENCHMARK(BM_AutoplayFrame)->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
