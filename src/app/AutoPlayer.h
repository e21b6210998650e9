// The game playing itself, for demonstrations, tests and benchmarks: through the same input
// path as a child, at a child's pace, and never missing. It plays in one of three ways: by
// dragging (a drag takes about half a second, with a short pause between drags), by taps (a
// tap on a picture, a pause, a tap on its silhouette) or by keys (arrows towards what it wants
// to press, Tab where no arrow leads there, Enter to press). On the level-finished overlay it
// looks at the buttons for a moment, then presses "next"; on the map it presses the level to
// play next. Dragging, once after VisitAfterLevels levels, it goes home instead and visits the
// collection (scrolling it to the end with the wheel) and the settings, opening each with the
// map's bar and closing it with its close button. Call Update once per frame before the game
// steps; it reads only game time, so a headless run is repeatable.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Game;
class GameImage;

class AutoPlayer {
public:
    enum class Mode { DRAG, TAPS, KEYS };

    static constexpr float DragDuration = 0.5f;
    static constexpr float Pause = 0.35f;
    // Between two key presses.
    static constexpr float KeyPause = 0.12f;
    // Arrows tried towards one target before it goes by Tab.
    static constexpr int MaxArrows = 8;
    // How long the overlay's buttons are shown before "next" is pressed.
    static constexpr float LookAtButtons = 1.0f;
    static constexpr int PointerId = 0;
    static constexpr int VisitAfterLevels = 2;
    // Seconds it watches the collection before it scrolls.
    static constexpr float WatchReveal = 1.5f;

    explicit AutoPlayer(Mode mode = Mode::DRAG) : m_mode(mode) {}

    void Update(Game& game);
    Mode mode() const { return m_mode; }
    // Pictures sent to their silhouettes (by a drop, a tap or Enter).
    int dropsMade() const { return m_dropsMade; }
    bool visited() const { return m_visit == Visit::DONE; }

private:
    enum class State { IDLE, DRAGGING };
    enum class Visit { WAITING, HOME, COLLECTION, SETTINGS, DONE };
    // One step of the visit of the collection and the settings; false when it has none to take.
    bool StepVisit(Game& game);

    // What to press next, and for a picture, where it goes; nothing while the game is busy.
    struct Goal {
        engine::Ref<engine::SceneObject> press;
        engine::Ref<engine::SceneObject> then;
    };
    Goal NextGoal(Game& game, double now);
    static GameImage* RestingPicture(Game& game);
    static engine::SceneObject* NextButton(Game& game);
    static engine::SceneObject* MapLevelButton(Game& game);

    void UpdateDrag(Game& game, double now);
    void UpdateTaps(Game& game, double now);
    void UpdateKeys(Game& game, double now);
    void Tap(Game& game, const engine::SceneObject& object);

    Mode m_mode;
    State m_state = State::IDLE;
    double m_stateStart = 0;
    engine::Vec2 m_from{0, 0};
    engine::Vec2 m_to{0, 0};
    // By taps and keys: the silhouette to press once the picture is lifted.
    engine::Ref<engine::SceneObject> m_then;
    // By keys: what the focus is heading for, and whether the arrows failed to get there.
    engine::Ref<engine::SceneObject> m_keyTarget;
    engine::Ref<engine::SceneObject> m_keyFrom;
    bool m_useTab = false;
    int m_arrows = 0;
    int m_dropsMade = 0;
    Visit m_visit = Visit::WAITING;
    double m_visitStart = 0;
    // When "next" was first seen since it last appeared; below zero while it is hidden.
    double m_nextShownAt = -1;
};
