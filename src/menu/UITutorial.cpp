/*
 * Plays the hand's demonstration as one routine: wait, glide to the target, press, release, return
 * and hide. The handle m_tutorialRoutine guards against a second start, and is cleared at the end
 * of the motion or by StopTutorial. The resting pose is read from the scene on creation, can be
 * replaced through setRest, and is where a stop puts the hand.
 */
#include "menu/UITutorial.h"

#include "engine/core/World.h"
#include "utility/Coroutines.h"
#include "utility/CursorMotion.h"

using Utility::Coroutines;
using Utility::CursorMotion;

void UITutorial::OnCreate() {
    if (engine::SceneObject* cursor = m_tutorialCursor.get()) {
        m_tutorialPosition = cursor->rect().localPosition();
        m_tutorialRotation = cursor->rect().localEulerAngles();
    }
}

void UITutorial::Reset() {
    m_tutorialRoutine = {};
    PutAtRest();
}

void UITutorial::PutAtRest() {
    if (engine::SceneObject* cursor = m_tutorialCursor.get()) {
        cursor->rect().setLocalPosition(m_tutorialPosition);
        cursor->rect().setLocalEulerAngles(m_tutorialRotation);
        cursor->rect().setLocalScale({1, 1, 1});
    }
}

void UITutorial::setRest(engine::Vec3 position, engine::Vec3 eulerAngles) {
    m_tutorialPosition = position;
    m_tutorialRotation = eulerAngles;
    // The hand shows from the start of its motion to its end.
    const engine::SceneObject* cursor = m_tutorialCursor.get();
    // During the opening wait the hand is not showing yet, so it moves at once and the routine
    // later starts from the new place. In mid-motion only the stored pose changes, and the next
    // Reset applies it.
    if (!(running() && cursor != nullptr && cursor->activeSelf())) {
        PutAtRest();
    }
}

bool UITutorial::running() const {
    return world().scheduler().IsRunning(m_tutorialRoutine);
}

void UITutorial::StartTutorial(TargetFunction getPos) {
    if (m_tutorialRoutine) {
        return;
    }
    m_tutorialRoutine = StartRoutine(Tutorial(*this, std::move(getPos)));
}

void UITutorial::StopTutorial() {
    if (m_tutorialRoutine) {
        StopRoutine(m_tutorialRoutine);
    }
    // A stop can come in the middle of a press, so the position, tilt and scale are all put back.
    Reset();
}

engine::Routine UITutorial::Tutorial(engine::Ref<UITutorial> self, TargetFunction getPos) {
    // 1. Wait.
    co_await Coroutines::WaitFor(WaitDuration);

    // 2. Set-up: the target is read now, so a change during the wait is honoured.
    engine::SceneObject* cursor = self ? self->m_tutorialCursor.get() : nullptr;
    if (cursor == nullptr) {
        co_return;
    }
    const engine::Ref<engine::SceneObject> hand(*cursor);
    cursor->SetActive(true);
    const engine::Vec3 startPosition = cursor->rect().localPosition();
    const engine::Vec3 target = getPos();
    // Only x and y come from the target; the hand keeps its own depth.
    const engine::Vec3 endPosition{target.x, target.y, startPosition.z};
    const engine::Vec3 startRotation = cursor->rect().localEulerAngles();
    const engine::Vec3 endRotation = startRotation + engine::Vec3{0, 0, PressTilt};
    // The hand is looked up at each step, since it may be gone before the motion ends.
    const auto pose = [hand](engine::Vec3 position, float scale, engine::Vec3 rotation) {
        if (engine::SceneObject* c = hand.get()) {
            c->rect().setLocalPosition(position);
            c->rect().setLocalScale({scale, scale, 1});
            c->rect().setLocalEulerAngles(rotation);
        }
    };

    // 3. Approach, on a curve.
    co_await Coroutines::Update(
        [=](float p) {
            pose(CursorMotion::Glide(startPosition, endPosition, p), 1, startRotation);
        },
        ApproachDuration);
    // 4. Press: squeeze to 0.8 and tilt.
    co_await Coroutines::Update(
        [=](float p) {
            const float q = CursorMotion::Clamp01(p);
            // Halfway, at q = 0.5, the scale is 0.9 and the hand has half of its tilt.
            pose(endPosition, 1 - 0.2f * q, startRotation + (endRotation - startRotation) * q);
        },
        PressDuration);
    // 5. Release.
    co_await Coroutines::Update(
        [=](float p) {
            const float q = CursorMotion::Clamp01(p);
            // Starts from the 0.8 and the full tilt where the press ended, so there is no jump
            // between the two steps.
            pose(endPosition, 0.8f + 0.2f * q, endRotation + (startRotation - endRotation) * q);
        },
        ReleaseDuration);
    // 6. Return, straight.
    co_await Coroutines::Update(
        [=](float p) {
            const float q = CursorMotion::Clamp01(p);
            pose(endPosition + (startPosition - endPosition) * q, 1, startRotation);
        },
        ReturnDuration);

    // 7. End.
    if (engine::SceneObject* c = hand.get()) {
        c->SetActive(false);
    }
    if (UITutorial* tutorial = self.get()) {
        // Lets StartTutorial run the demonstration again.
        tutorial->m_tutorialRoutine = {};
    }
}
