// The game playing itself, for demonstrations, tests and benchmarks: through the same pointer
// path as a child's finger, at a child's pace (a drag takes about half a second, with a short
// pause between drags), and never missing. On the level-finished overlay it presses "next";
// on the map it taps the level to play next. Once, after VisitAfterLevels levels, it goes home
// instead and visits the collection (scrolling it to the end with the wheel) and the settings,
// opening each with the map's bar and closing it with its close button. Call Update once per frame
// before the game steps; it reads only game time, so a headless run is repeatable.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Game;

class AutoPlayer {
public:
    static constexpr float DragDuration = 0.5f;
    static constexpr float Pause = 0.35f;
    static constexpr int PointerId = 0;
    static constexpr int VisitAfterLevels = 2;
    // Seconds it watches the collection before it scrolls.
    static constexpr float WatchReveal = 1.5f;

    void Update(Game& game);
    int dropsMade() const { return m_dropsMade; }
    bool visited() const { return m_visit == Visit::DONE; }

private:
    enum class State { IDLE, DRAGGING };
    enum class Visit { WAITING, HOME, COLLECTION, SETTINGS, DONE };
    bool StartDrag(Game& game);
    bool TapNext(Game& game);
    // One step of the visit of the collection and the settings; false when it has none to take.
    bool StepVisit(Game& game);
    bool TapMapLevel(Game& game);
    void Tap(Game& game, engine::Vec2 window);

    State m_state = State::IDLE;
    double m_stateStart = 0;
    engine::Vec2 m_from{0, 0};
    engine::Vec2 m_to{0, 0};
    int m_dropsMade = 0;
    Visit m_visit = Visit::WAITING;
    double m_visitStart = 0;
};
