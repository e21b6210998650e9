// One frame of the routine scheduler with 1,000 tweens running, as a busy level with many
// pictures moving would have; a steady frame must allocate nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "support/TestEngine.h"
#include "utility/GameElement.h"
#include "utility/GameElementExtension.h"

namespace {

void BM_SchedulerFrameWithRunningTweens(benchmark::State& state) {
    test::TestEngine game;
    engine::SceneObject& board = game.world().CreateObject("board");
    std::vector<GameElement*> elements;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& object = game.world().CreateObject("picture", &board);
        elements.push_back(&object.AddComponent<GameElement>());
    }
    for (GameElement* element : elements) {
        // Long enough that no tween ends while the benchmark runs.
        element->StartRoutine(GameElementExtension::MoveTo(*element, {500, 300}, 1.0e6f));
    }
    game.Step();  // the first frame sizes the frame loop's own lists
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        game.Step();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
    state.counters["running"] = static_cast<double>(game.world().scheduler().runningCount());
}
BENCHMARK(BM_SchedulerFrameWithRunningTweens)->Arg(1000);

}  // namespace
