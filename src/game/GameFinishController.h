// The level-finished overlay, shown over the completed board. Show starts its celebration
// routine and keeps the routine's handle, so that Hide can stop it wherever it is; its home,
// replay and next buttons ask the navigator.
#pragma once

#include "app/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

class GameFinishController : public Scene {
public:
    static constexpr float CelebrationDuration = 3.0f;

    void Show();
    void Hide();
    bool showing() const;

    void OnHomeClick();
    void OnRestartClick();
    void OnNextClick();

private:
    static engine::Routine ShowRoutine();

    engine::RoutineHandle m_showRoutine;
};
