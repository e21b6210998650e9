// Delivering a finger's press, drag and release over a collection-sized scroll list of 150
// buttons: raycast, handler look-up and the scroll view's drag. A steady stream of pointer
// events must allocate nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "support/CanvasScene.h"
#include "support/TestEngine.h"

namespace {

using engine::PointerInput;

void BM_PointerDragOverAScrollList(benchmark::State& state) {
    test::TestEngine game;
    test::CanvasScene canvas(game, 1.5f);
    engine::SceneObject& list = canvas.Box("list", engine::Rect{100, 50, 500, 600});
    list.AddComponent<engine::RectMask>();
    auto& view = list.AddComponent<engine::ScrollView>();
    engine::SceneObject& content = canvas.Element("content", list, engine::Rect{});
    content.rect().setAnchors({0, 1}, {1, 1});
    content.rect().setPivot({0.5f, 1});
    content.rect().setSizeDelta({0, 0});
    content.rect().setAnchoredPosition({0, 0});
    auto& grid = content.AddComponent<engine::GridLayout>();
    grid.setColumns(5);
    for (int i = 0; i < 150; ++i) {
        canvas.Box("cell" + std::to_string(i), content, engine::Rect{})
            .AddComponent<engine::Button>();
    }
    view.setContent(content);
    game.Step();

    engine::Engine& engine = game.engine();
    const int height = engine.screen().height;
    constexpr int Moves = 20;
    auto push = [&engine](PointerInput::Type type, engine::Vec2 at) {
        engine.input().Push({type, PointerInput::FirstFingerId, at, {0, 0}});
    };
    // Down, up the list and back, and up again: the list ends where it began.
    auto gesture = [&] {
        const engine::Vec2 start = canvas.WindowPoint({350, 300});
        push(PointerInput::Type::DOWN, start);
        for (int i = 1; i <= Moves; ++i) {
            const float t = static_cast<float>(i <= Moves / 2 ? i : Moves - i) / (Moves / 2);
            push(PointerInput::Type::MOVE, start + engine::Vec2{0, -300 * t});
        }
        push(PointerInput::Type::UP, start);
        engine.eventSystem().Process(engine.input(), engine.world(), height);
    };
    // The queue and the event system swap their lists each frame: two gestures size both.
    gesture();
    gesture();
    const bench::AllocationScope allocations;
    for ([[maybe_unused]] auto _ : state) {
        gesture();
    }
    const double events = static_cast<double>(state.iterations()) * (Moves + 2);
    state.counters["allocs_per_event"] =
        static_cast<double>(allocations.allocationsSoFar()) / (events > 0 ? events : 1);
}
BENCHMARK(BM_PointerDragOverAScrollList);

}  // namespace
