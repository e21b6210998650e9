// What a frame costs the game while little moves: the map's current level breathing, a picture
// dragged on level 1, the collection scrolled by a finger. The whole game headless on the phone
// screen (see test::DrawnGame): one step (input, updates, routines, layout) and the draw list
// built and compared with the last one drawn; the headless renderer keeps the list without
// rasterising it, so only the game side is timed. Reports the time per frame and how many of
// the frames were drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "play/DrawnGame.h"

namespace {

using Play = test::DrawnGame;

void MovingFrames(benchmark::State& state, const std::function<void(Play&)>& open,
                  const std::function<void(Play&, int)>& frame) {
    Play play;
    open(play);
    int i = 0;
    const std::uint64_t drawnBefore = play.game().game().engine().counts().drawn;
    for ([[maybe_unused]] auto _ : state) {
        frame(play, i++);
    }
    state.counters["frames_drawn"] =
        static_cast<double>(play.game().game().engine().counts().drawn - drawnBefore);
}

// Past the hand's demonstration, the current level's button breathing: the iterations are one
// ten whole rounds of it (2.4 s each at 60 frames a second), their rests included.
void BM_BreathingMapFrame(benchmark::State& state) {
    MovingFrames(
        state, [](Play& play) { play.game().Run(12.0f); }, [](Play& play, int) { play.Step(); });
}

// The collection open over the map, whose current level breathes under it: built, then found
// to change nothing that shows.
void BM_CollectionOverBreathingMapFrame(benchmark::State& state) {
    MovingFrames(
        state,
        [](Play& play) {
            play.game().Run(12.0f);
            play.navigator().ShowCollection();
            play.Settle(2);
        },
        [](Play& play, int) { play.Step(); });
}

void BM_DraggedPictureFrame(benchmark::State& state) {
    MovingFrames(
        state,
        [](Play& play) {
            play.FreshLevel();
            play.Grab(play.NextPicture());
        },
        [](Play& play, int i) { play.CircleStep(i); });
}

// A finger held on the grid moves it up and down.
void BM_ScrolledCollectionFrame(benchmark::State& state) {
    MovingFrames(
        state,
        [](Play& play) {
            play.navigator().ShowCollection();
            play.Settle();
            play.finger().Press("Canvas/Collection/Area/Sheet/Viewport");
            play.finger().MoveTo(play.finger().position() + engine::Vec2{0, -40}, 2);
        },
        [](Play& play, int i) {
            const float dy = std::sin(static_cast<float>(i) * 0.05f) * 8.0f;
            play.finger().PushMove(play.finger().position() + engine::Vec2{0, dy});
            play.Step();
        });
}

BENCHMARK(BM_BreathingMapFrame)->Iterations(10 * 144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectionOverBreathingMapFrame)->Iterations(10 * 144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DraggedPictureFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrolledCollectionFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
