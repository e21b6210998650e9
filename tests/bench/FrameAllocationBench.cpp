// What the game allocates on the heap, frame by frame, on each settled screen and for each kind
// of event a child makes happen: the whole game headless (a finger and the mouse through the
// event system, every frame stepped and its draw list handed to the headless renderer). A
// settled screen is measured per frame; an event over every frame it takes, from its input to
// the screen settling again, per event. The first event of each kind is played once before
// measuring and reported on its own (first_time): what it allocates is paid once a run (a
// picture's first raster, pools and lists growing to their working size). Figures are printed,
// never judged. What is left, and why: the headless audio recorder logs every sound it is asked
// to play (a test's record; the window's audio device keeps nothing), a board's first opening
// builds its dealt pictures from their template (objects and components; later openings deal
// the ones put away, and meshes fill from the storage hidden screens gave back), a picture's
// first raster (or its next after the cache evicted it), and a picture gained for the first
// time adds its key to the store.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/LaunchOptions.h"
#include "app/SceneController.h"
#include "backends/headless/HeadlessRenderer.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Activity.h"
#include "game/GameFinishController.h"
#include "play/OpenBoard.h"
#include "support/HeadlessGame.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The game on a phone screen with a finger and the mouse whose every frame is stepped and drawn.
class Play {
public:
    Play() {
        m_game.game().engine().setScreen(*LaunchOptions::DeviceScreen("phone"));
        // The record is the tests' own (the window's audio device keeps nothing).
        m_game.audio().SetRecording(false);
        m_game.StartMainScene();
    }

    test::HeadlessGame& game() { return m_game; }
    test::OpenBoard& board() { return m_board; }
    test::ScriptedPointer& finger() { return m_finger; }
    test::ScriptedPointer& mouse() { return m_mouse; }
    SceneController& navigator() { return m_game.navigator(); }
    double now() { return m_game.world().time().time(); }

    void Step(float deltaTime = Frame) {
        m_game.Step(deltaTime);
        m_game.game().engine().Render(m_renderer);
    }
    // Frames until nothing asks for the next one (or `limit` seconds).
    void Settle(double limit = 10) {
        const double start = now();
        while (now() - start < limit) {
            Step();
            if (m_game.game().engine().NextFrameTime() > now()) {
                return;
            }
        }
    }
    // Frames until `done`, at most `limit` seconds.
    void StepUntil(const std::function<bool()>& done, double limit = 10) {
        const double start = now();
        while (!done() && now() - start < limit) {
            Step();
        }
    }
    // Level 1 opened afresh, its deal over.
    void FreshLevel() {
        if (navigator().currentLevel() == 0) {
            navigator().RestartLevel();
        } else {
            navigator().OpenLevel(0);
        }
        Settle();
    }
    // A picture resting in a slot, ready to be dragged, or nullptr when the board is done.
    GameImage* RestingPicture() {
        for (const auto& ref : m_board.controller().gameImages()) {
            GameImage* image = ref.get();
            if (image != nullptr && image->isActiveAndEnabled() && image->interactable() &&
                !image->isDragging()) {
                return image;
            }
        }
        return nullptr;
    }
    // A resting picture on a board that still has one (a fresh level 1 when this one is done).
    GameImage& NextPicture() {
        if (navigator().currentLevel() != 0 || RestingPicture() == nullptr) {
            FreshLevel();
        }
        StepUntil([&] { return RestingPicture() != nullptr; });
        return *RestingPicture();
    }
    // Where an event taps, found while it is prepared.
    engine::Vec2 tapAt{0, 0};

    // Presses on the picture and moves it past the drag threshold: the finger stays down.
    void Grab(GameImage& picture) {
        const engine::Vec2 at = m_board.WindowCenter(picture.object());
        m_finger.Press(at);
        m_finger.MoveTo(at + engine::Vec2{30, -30});
    }

private:
    test::HeadlessGame m_game;
    headless::HeadlessRenderer m_renderer{{1920, 1080}, test::AssetDirectory() / "pictures"};
    test::OpenBoard m_board{m_game};
    test::ScriptedPointer m_finger{m_game.game().engine(), [this](float dt) { Step(dt); },
                                   engine::PointerInput::FirstFingerId};
    test::ScriptedPointer m_mouse{m_game.game().engine(), [this](float dt) { Step(dt); },
                                  engine::PointerInput::MouseId};
};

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
        [](Play& play, int i) {
            const float angle = static_cast<float>(i) * 0.1f;
            play.finger().PushMove(play.finger().position() +
                                   engine::Vec2{std::cos(angle), std::sin(angle)} * 6.0f);
            play.Step();
        });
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

// The finger lets go of the picture it holds, and the screen settles.
void LetGo(Play& play) {
    play.finger().Release();
    play.Settle();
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

// Brings a resting picture over its own silhouette, the finger down.
void HoldOverItsSilhouette(Play& play, GameImage& picture) {
    const std::string name = picture.sprite().name;
    play.Grab(picture);
    play.finger().MoveTo(play.board().Silhouette(name).object(), 4);
    play.Settle(1);
}

// The board's last picture is the one left to place.
bool LastPictureLeft(Play& play) {
    GameController& board = play.board().controller();
    return board.gameImages().size() == 1 &&
           board.currentSpriteID() >= static_cast<int>(play.board().layout().sprites().size());
}

// Let go on its own silhouette: the flight home, the burst, the sound, the collection's gain
// saved, the slot refilled (never the level's last picture: that is LastDrop).
const Event Drop{
    [](Play& play) {
        play.NextPicture();
        if (LastPictureLeft(play)) {
            play.FreshLevel();
        }
        HoldOverItsSilhouette(play, play.NextPicture());
    },
    LetGo,
};

// The drop that completes the level, and the celebration: the dance, the overlay, the
// firework, the buttons popping in.
const Event LastDrop{
    [](Play& play) {
        play.NextPicture();
        while (!LastPictureLeft(play)) {
            HoldOverItsSilhouette(play, play.NextPicture());
            play.finger().Release();
            play.Settle();
        }
        HoldOverItsSilhouette(play, play.NextPicture());
    },
    LetGo,
};

// A tap on level 1's button on the map, the marker's growth and the board's opening and deal.
// (Where to tap is found before: looking an object up by its path is the test's own work.)
const Event MapTap{
    [](Play& play) {
        play.navigator().GoToMenu();
        play.Settle();
        play.tapAt = play.mouse().Resolve(std::string_view(test::HeadlessGame::MapButton(0)));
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
        play.tapAt = play.mouse().Resolve("Canvas/level-01/Return");
    },
    [](Play& play) {
        play.mouse().Click(play.tapAt);
        play.Settle();
    },
};

BENCHMARK_CAPTURE(Events, DragStart, DragStart)->Iterations(2);
BENCHMARK_CAPTURE(Events, WrongDrop, WrongDrop)->Iterations(2);
BENCHMARK_CAPTURE(Events, Drop, Drop)->Iterations(3);
BENCHMARK_CAPTURE(Events, LastDrop, LastDrop)->Iterations(1);
BENCHMARK_CAPTURE(Events, MapTap, MapTap)->Iterations(2);
BENCHMARK_CAPTURE(Events, BackToMap, BackToMap)->Iterations(2);

}  // namespace
