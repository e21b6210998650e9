// The cost of one flush of a store the size of a full game's progress (about 200 keys), with
// every key changed before each flush so that the whole file is written and synced every time;
// and what the frame that saves pays of it, the rest being the writer thread's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> PictureKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        keys.push_back("picture_" + std::to_string(i));
    }
    return keys;
}

void ChangeEveryKey(engine::KeyValueStore& store, const std::vector<std::string>& keys,
                    std::int32_t generation) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % 2 == 0) {
            store.SetInt(keys[i], generation);
        } else {
            store.SetFloat(keys[i], static_cast<float>(generation) * 0.001f);
        }
    }
}

// Every key changed, then `flush`, at every iteration.
void FlushAfterChangingEveryKey(benchmark::State& state, bool (engine::KeyValueStore::*flush)()) {
    const test::TempDir dir;
    engine::KeyValueStore store(dir.path());
    const std::vector<std::string> keys = PictureKeys();
    std::int32_t generation = 0;
    for ([[maybe_unused]] auto _ : state) {
        ChangeEveryKey(store, keys, ++generation);
        if (!(store.*flush)()) {
            state.SkipWithError("the store could not be flushed");
            break;
        }
    }
    // After the timed loop: the writes it started are not the frame's.
    store.FinishFlushes();
}

// Until the file is on the disk.
void BM_FlushOf200ChangedKeys(benchmark::State& state) {
    FlushAfterChangingEveryKey(state, &engine::KeyValueStore::Flush);
}
BENCHMARK(BM_FlushOf200ChangedKeys)->Unit(benchmark::kMicrosecond);

// What the saving frame pays: the keys changed and the bytes handed to the writer thread.
void BM_StartFlushOf200ChangedKeys(benchmark::State& state) {
    FlushAfterChangingEveryKey(state, &engine::KeyValueStore::StartFlush);
}
BENCHMARK(BM_StartFlushOf200ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
