// The map's walked path growing along a 20-point spline: one mesh fill per frame as its progress
// animates, and one re-smoothing when the path's points are assigned again. Once the first fill
// has sized the smoothed points and the mesh, neither may allocate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "support/TestEngine.h"
#include "ui/UISplineRenderer.h"

namespace {

UI::UISplineRenderer::Positions MapPath() {
    auto points = std::make_shared<std::vector<engine::Vec2>>();
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(i);
        points->push_back({x * 60, std::sin(x * 0.7f) * 120});
    }
    return points;
}

void BM_SplineFillWhileProgressAnimates(benchmark::State& state) {
    test::TestEngine game;
    auto& path = game.world().CreateObject("WalkedPath").AddComponent<UI::UISplineRenderer>();
    path.setPositions(MapPath());
    path.setProgress(19);
    path.mesh();
    float progress = 0;
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        progress = progress >= 19 ? 0.01f : progress + 0.05f;
        path.setProgress(progress);
        benchmark::DoNotOptimize(path.mesh().vertexCount());
    }
    state.counters["allocs_per_fill"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SplineFillWhileProgressAnimates);

void BM_SplineSmoothingWhenPointsAreAssignedAgain(benchmark::State& state) {
    test::TestEngine game;
    auto& path = game.world().CreateObject("WholePath").AddComponent<UI::UISplineRenderer>();
    const UI::UISplineRenderer::Positions points = MapPath();
    path.setPositions(points);
    path.setProgress(19);
    path.mesh();
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        path.setPositions(points);
        benchmark::DoNotOptimize(path.mesh().vertexCount());
    }
    state.counters["allocs_per_fill"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SplineSmoothingWhenPointsAreAssignedAgain);

}  // namespace
