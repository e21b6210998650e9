// The map's pointer demonstration: five seconds after the map is shown, a hand glides from its
// resting place to the current level's button, presses it with a small squeeze and tilt, and
// glides back, showing a child where to tap. It plays once per showing of the map: the map
// menu starts it when it is enabled, handing it the function that gives the target (read at
// the end of the wait, in the hand's parent space), and stops it when a level is tapped, the
// settings or the collection open, or the map is hidden.
//
// Its reset on being enabled clears the running handle without stopping anything, so it sits
// on the map menu's own object, added before the menu: it is enabled before the menu's enable
// step starts it, and never again during a run.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Scheduler.h"

class UITutorial : public engine::Component {
public:
    static constexpr float WaitDuration = 5.0f;
    static constexpr float ApproachDuration = 0.6f;
    static constexpr float PressDuration = 0.2f;
    static constexpr float ReleaseDuration = 0.2f;
    static constexpr float ReturnDuration = 1.0f;
    // Degrees the hand tilts while it presses.
    static constexpr float PressTilt = 5.0f;

    using TargetFunction = std::function<engine::Vec3()>;

    // Starts a demonstration unless one is running.
    void StartTutorial(TargetFunction getPos);
    // Stops the running one, if any, and puts the hand back at rest (shown if it was shown).
    void StopTutorial();
    bool running() const;

    // ---- Scene fields
    void setTutorialCursor(engine::SceneObject& cursor) { m_tutorialCursor = cursor; }
    engine::SceneObject* cursor() const { return m_tutorialCursor.get(); }
    // The hand's resting pose, recorded from the cursor when created; the map's layout moves it
    // when the screen turns. A hand not moving goes there at once; a moving one goes back to the
    // pose it started from, and the next demonstration starts from the new pose.
    void setRest(engine::Vec3 position, engine::Vec3 eulerAngles);

protected:
    void OnCreate() override;
    void OnEnable() override { Reset(); }

private:
    static engine::Routine Tutorial(engine::Ref<UITutorial> self, TargetFunction getPos);
    void Reset();
    void PutAtRest();

    engine::Ref<engine::SceneObject> m_tutorialCursor;
    engine::RoutineHandle m_tutorialRoutine;
    engine::Vec3 m_tutorialPosition{0, 0, 0};
    engine::Vec3 m_tutorialRotation{0, 0, 0};
};
