/*
 * Answers a press on a locked level with a sound and one fading wiggle of the lock; disabling sets
 * the tilt back to 0, since it may cut the wiggle off midway.
 */
#include "menu/LockedLook.h"

#include <cmath>

#include "app/Application.h"
#include "utility/Coroutines.h"

void LockedLook::OnPointerDown(engine::PointerEventData&) {
    const engine::SceneObject* lock = m_lock.get();
    if (lock == nullptr || !lock->activeInHierarchy()) {
        return;
    }
    if (AudioController* audio = Application::AudioController()) {
        audio->PlaySound(m_notYetSound);
    }
    // A second press starts the wiggle again from the middle, never doubling it.
    if (m_wiggle) {
        StopRoutine(m_wiggle);
    }
    m_wiggle = StartRoutine(Wiggle(*this));
}

void LockedLook::OnDisable() {
    SetTilt(0);
}

void LockedLook::SetTilt(float degrees) {
    if (engine::SceneObject* lock = m_lock.get()) {
        lock->rect().setLocalEulerAngles({0, 0, degrees});
    }
}

engine::Routine LockedLook::Wiggle(engine::Ref<LockedLook> self) {
    co_await Utility::Coroutines::Update(
        [self](float p) {
            constexpr float Turn = 6.2831853f;
            // Three full swings that fade out: at p = 1/12 the sine is 1 and the tilt is 16 *
            // 11/12, about 14.7 degrees; at p = 1 the factor (1 - p) brings it to 0.
            self->SetTilt(WiggleAngle * std::sin(Turn * WiggleSwings * p) * (1 - p));
        },
        WiggleDuration);
}
