// What the game allocates on the heap, frame by frame, on each settled screen and for each kind
// of event a child makes happen: the whole game headless (a finger and the mouse through the
// event system, every frame stepped and its draw list handed to the headless renderer; see
// test::DrawnGame). A settled screen is measured per frame; an event over every frame it takes,
// from its input to the screen settling again, per event. The first event of each kind is
// played once before measuring and reported on its own (first_time): what it allocates is paid
// once a run (a picture's first raster, pools and lists growing to their working size). Counted
// on every thread. Figures are printed, never judged (the event allocation test checks the
// repeated events that must allocate nothing). What is left, and why: the picture cache drops a
// picture not drawn for two seconds and reads it again when it shows (the celebration's
// pictures at every level's end, a board's after a visit to the map, the lift's light and shadow
// after a pause: about a dozen allocations a picture), a board's first opening builds its dealt
// pictures from their template (objects and components; later openings deal the ones put away,
// and meshes fill from the storage hidden screens gave back), and a picture gained for the first
// time adds its key to the store.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/AllocationCounter.h"
#include "play/DrawnGame.h"

namespace {

using Play = test::DrawnGame;

// ---- Settled screens ------------------------------------------------------------------------

void SteadyFrames(benchmark::State& state, const std::function<void(Play&)>& open,
                  const std::function<void(Play&, int)>& frame) {
    Play play;
    open(play);
    play.Settle();
    int i = 0;
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        frame(play, i++);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.allocationsSoFar()), benchmark::Counter::kAvgIterations);
}

void StillFrame(Play& play, int) {
    play.Step();
}

void BM_SteadyMap(benchmark::State& state) {
    SteadyFrames(
        state, [](Play&) {}, StillFrame);
}

void BM_SteadyLevel(benchmark::State& state) {
    SteadyFrames(
        state, [](Play& play) { play.FreshLevel(); }, StillFrame);
}

void BM_SteadyCollection(benchmark::State& state) {
    SteadyFrames(
        state, [](Play& play) { play.navigator().ShowCollection(); }, StillFrame);
}

void BM_SteadySettings(benchmark::State& state) {
    SteadyFrames(
        state, [](Play& play) { play.navigator().ShowSettings(); }, StillFrame);
}

void BM_SteadyFinishOverlay(benchmark::State& state) {
    SteadyFrames(
        state,
        [](Play& play) {
            play.FreshLevel();
            play.navigator().ShowFinishMenu();
        },
        StillFrame);
}

// A picture held and circled by the finger, a movement every frame.
void BM_SteadyDragging(benchmark::State& state) {
    SteadyFrames(
        state,
        [](Play& play) {
            play.FreshLevel();
            play.Grab(play.NextPicture());
        },
        [](Play& play, int i) { play.CircleStep(i); });
}

BENCHMARK(BM_SteadyMap)->Iterations(30);
BENCHMARK(BM_SteadyLevel)->Iterations(30);
BENCHMARK(BM_SteadyCollection)->Iterations(30);
BENCHMARK(BM_SteadySettings)->Iterations(30);
BENCHMARK(BM_SteadyFinishOverlay)->Iterations(30);
BENCHMARK(BM_SteadyDragging)->Iterations(30);

// ---- Events ---------------------------------------------------------------------------------

// An event: `prepare` (not counted) brings the game to the moment before it, `event` plays it
// and every frame until the screen settles again (counted).
struct Event {
    std::function<void(Play&)> prepare;
    std::function<void(Play&)> event;
};

void Events(benchmark::State& state, const Event& kind) {
    Play play;
    const auto once = [&] {
        kind.prepare(play);
        const bench::AllocationScope allocations;
        kind.event(play);
        return allocations.allocationsSoFar();
    };
    const std::uint64_t first = once();
    std::uint64_t total = 0;
    for ([[maybe_unused]] auto _ : state) {
        total += once();
    }
    state.counters["allocs_per_event"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
    state.counters["first_time"] = static_cast<double>(first);
}

const Event DragStart{
    [](Play& play) { play.NextPicture(); },
    [](Play& play) {
        play.Grab(*play.RestingPicture());
        play.Settle(1);
        play.finger().Release();  // (counted too: the wrong drop's flight is its own figure)
        play.Settle();
    },
};

void LetGo(Play& play) {
    play.LetGo();
}

// Let go where no silhouette takes it: the picture flies back and wobbles.
const Event WrongDrop{
    [](Play& play) {
        play.Grab(play.NextPicture());
        play.finger().MoveTo(engine::Vec2{2, 2}, 4);
        play.Settle(1);
    },
    LetGo,
};

// Let go on its own silhouette: the flight home, the burst, the sound, the collection's gain
// saved, the slot refilled (never the level's last picture: that is LastDrop).
const Event Drop{
    [](Play& play) {
        play.NextPicture();
        if (play.LastPictureLeft()) {
            play.FreshLevel();
        }
        play.HoldOverItsSilhouette(play.NextPicture());
    },
    LetGo,
};

// The drop that completes the level, and the celebration: the dance, the overlay, the
// firework, the buttons popping in.
const Event LastDrop{
    [](Play& play) {
        play.NextPicture();
        while (!play.LastPictureLeft()) {
            play.HoldOverItsSilhouette(play.NextPicture());
            play.finger().Release();
            play.Settle();
        }
        play.HoldOverItsSilhouette(play.NextPicture());
    },
    LetGo,
};

// A tap on level 1's button on the map, the marker's growth and the board's opening and deal.
const Event MapTap{
    [](Play& play) {
        play.navigator().GoToMenu();
        play.Settle();
        play.AimAt(test::HeadlessGame::MapButton(0));
    },
    [](Play& play) {
        play.mouse().Click(play.tapAt);
        play.StepUntil([&] { return play.navigator().currentLevel() == 0; });
        play.Settle();
    },
};

// From a board back to the map by its Return button.
const Event BackToMap{
    [](Play& play) {
        if (play.navigator().currentLevel() != 0) {
            play.FreshLevel();
        }
        play.Settle();
        play.AimAt("Canvas/level-01/Return");
    },
    [](Play& play) {
        play.mouse().Click(play.tapAt);
        play.Settle();
    },
};

// Level 1 played to its end, the overlay's buttons in, and where `button` of it is.
void FinishedLevel(Play& play, const char* button) {
    LastDrop.prepare(play);
    play.LetGo();
    play.AimAt(std::string("Canvas/LevelFinished/Menu/") + button);
}

// The overlay's Replay: the board closes and opens again, dealing afresh.
const Event Replay{
    [](Play& play) { FinishedLevel(play, "Replay"); },
    [](Play& play) {
        play.mouse().Click(play.tapAt);
        play.Settle();
    },
};

// The overlay's Next: level 1's board closes and level 2's opens.
const Event NextLevel{
    [](Play& play) {
        if (play.navigator().currentLevel() != 0) {
            // Level 1 is opened from the map again, as a child would.
            play.navigator().GoToMenu();
            play.Settle();
        }
        FinishedLevel(play, "Next");
    },
    [](Play& play) {
        play.mouse().Click(play.tapAt);
        play.StepUntil([&] { return play.navigator().currentLevel() == 1; });
        play.Settle();
    },
};

BENCHMARK_CAPTURE(Events, DragStart, DragStart)->Iterations(2);
BENCHMARK_CAPTURE(Events, WrongDrop, WrongDrop)->Iterations(2);
BENCHMARK_CAPTURE(Events, Drop, Drop)->Iterations(3);
BENCHMARK_CAPTURE(Events, LastDrop, LastDrop)->Iterations(1);
BENCHMARK_CAPTURE(Events, MapTap, MapTap)->Iterations(2);
BENCHMARK_CAPTURE(Events, BackToMap, BackToMap)->Iterations(2);
BENCHMARK_CAPTURE(Events, Replay, Replay)->Iterations(1);
BENCHMARK_CAPTURE(Events, NextLevel, NextLevel)->Iterations(1);

}  // namespace
