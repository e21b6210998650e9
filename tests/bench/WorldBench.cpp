// Tearing down one level board in a scene that holds every level's board, as leaving a scene or
// replacing a board does: the cost should grow with the board, not with the board times the
// whole scene. The argument is the number of objects per board; the scene holds 20 boards.
#include <benchmark/benchmark.h>

#include <string>

#include "support/TestEngine.h"

namespace {

constexpr int BoardsInTheScene = 20;

// A board of `objects` scene objects: pictures of five objects each (the picture, its shadow,
// its glow, its burst and its slot).
engine::SceneObject& MakeBoard(engine::World& world, int objects) {
    engine::SceneObject& board = world.CreateObject("board");
    for (int made = 1; made < objects; made += 5) {
        engine::SceneObject& picture = world.CreateObject("picture", &board);
        for (const char* part : {"shadow", "glow", "burst", "slot"}) {
            world.CreateObject(part, &picture);
        }
    }
    return board;
}

void BM_DestroyOneBoardAmongTwenty(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    test::TestEngine game;
    engine::World& world = game.world();
    for (int i = 0; i < BoardsInTheScene - 1; ++i) {
        MakeBoard(world, objects);
    }
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        engine::SceneObject& board = MakeBoard(world, objects);
        state.ResumeTiming();
        world.Destroy(board);
        state.PauseTiming();
        game.Step();  // frees it
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_DestroyOneBoardAmongTwenty)->Arg(100)->Arg(400)->Arg(1600);

}  // namespace
