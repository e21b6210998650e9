// The answer of a level the child has not reached yet: a press on its button, while the lock
// shows (the state machine shows it with the rest of the locked look), wiggles the lock and
// plays a soft "not yet". It sits beside the level's button on the same object and only looks
// and sounds: the button, untappable while locked, and every level state stay as they are, and
// a press on an open level passes by it untouched.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/ui/PointerHandlers.h"

class LockedLook : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr float WiggleAngle = 16.0f;  // degrees
    static constexpr float WiggleDuration = 0.45f;
    static constexpr float WiggleSwings = 3.0f;

    void OnPointerDown(engine::PointerEventData& eventData) override;

    // ---- Scene fields
    void setLock(engine::SceneObject& lock) { m_lock = lock; }
    void setNotYetSound(engine::AudioClip clip) { m_notYetSound = std::move(clip); }

protected:
    void OnDisable() override;

private:
    static engine::Routine Wiggle(engine::Ref<LockedLook> self);
    void SetTilt(float degrees);

    engine::Ref<engine::SceneObject> m_lock;
    engine::AudioClip m_notYetSound;
    engine::RoutineHandle m_wiggle;
};
