// The cost of one eased value, paid every frame by each pointer demonstration while it plays,
// for the two curves the demonstrations use; a call must allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "utility/EasingBezier.h"

namespace {

void BM_EasingBezierGet(benchmark::State& state, const Utility::EasingBezier& (*preset)()) {
    const Utility::EasingBezier& curve = preset();
    // Progress walks through the whole motion, so every sample interval and both solver paths
    // are visited and no call can be folded into a constant.
    float x = 0.0f;
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(curve.Get(x));
        x += 0.0009765625f;
        if (x > 1.0f) {
            x = 0.0f;
        }
    }
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_EasingBezierGet, EaseOutSine, &Utility::EasingBezier::EaseOutSine);
BENCHMARK_CAPTURE(BM_EasingBezierGet, EaseInQuad, &Utility::EasingBezier::EaseInQuad);

}  // namespace
