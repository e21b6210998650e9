// Reading the shipped content (levels, layouts, map, animations, game settings) with every
// check the loader makes: a window's start waits for it before its first frame.
#include <benchmark/benchmark.h>

#include "scenes/GameContent.h"
#include "support/HeadlessGame.h"

namespace {

void BM_LoadShippedContent(benchmark::State& state) {
    const std::filesystem::path assets = test::AssetDirectory();
    for (auto _ : state) {
        GameContent content = GameContent::Load(assets);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

}  // namespace
