// The game playing itself, for demonstrations, tests and benchmarks: through the same pointer
// path as a child's finger, at a child's pace (a drag takes about half a second, with a short
// pause between drags), and never missing. On the level-finished overlay it looks at the
// buttons for a moment, then presses "next";
// on the map it taps the level to play next. Call Update once per frame before the game steps;
// it reads only game time, so a headless run is repeatable.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Game;

class AutoPlayer {
public:
    static constexpr float DragDuration = 0.5f;
    static constexpr float Pause = 0.35f;
    // How long the overlay's buttons are shown before "next" is pressed.
    static constexpr float LookAtButtons = 1.0f;
    static constexpr int PointerId = 0;

    void Update(Game& game);
    int dropsMade() const { return m_dropsMade; }

private:
    enum class State { IDLE, DRAGGING };
    bool StartDrag(Game& game);
    bool TapNext(Game& game, double now);
    bool TapMapLevel(Game& game);
    void Tap(Game& game, engine::Vec2 window);

    State m_state = State::IDLE;
    double m_stateStart = 0;
    engine::Vec2 m_from{0, 0};
    engine::Vec2 m_to{0, 0};
    int m_dropsMade = 0;
    // When "next" was first seen since it last appeared; below zero while it is hidden.
    double m_nextShownAt = -1;
};
