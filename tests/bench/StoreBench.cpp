// The cost of one flush of a store the size of a full game's progress (about 200 keys), with
// every key changed before each flush so that the whole file is written and synced every time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

void BM_FlushOf200ChangedKeys(benchmark::State& state) {
    const test::TempDir dir;
    engine::KeyValueStore store(dir.path());
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        keys.push_back("picture_" + std::to_string(i));
    }
    std::int32_t generation = 0;
    for ([[maybe_unused]] auto _ : state) {
        ++generation;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i % 2 == 0) {
                store.SetInt(keys[i], generation);
            } else {
                store.SetFloat(keys[i], static_cast<float>(generation) * 0.001f);
            }
        }
        if (!store.Flush()) {
            state.SkipWithError("the store could not be flushed");
            break;
        }
    }
}
BENCHMARK(BM_FlushOf200ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
