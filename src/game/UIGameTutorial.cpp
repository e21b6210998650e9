/*
 * Plays a hand demonstration as one coroutine: a wait, then timed steps that glide, press, carry,
 * release and return, each computed from a progress value p. OnCreate must have stored the
 * cursor's resting pose before Reset first runs, since Reset writes it back. StartTutorial
 * launches the routine; StopTutorial cuts it short and resets. The routine and Reset both change
 * the target through SetLight.
 */
#include "game/UIGameTutorial.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "utility/Coroutines.h"
#include "utility/CursorMotion.h"

using Utility::Coroutines;
using Utility::CursorMotion;

void UIGameTutorial::OnCreate() {
    if (engine::SceneObject* cursor = m_tutorialCursor.get()) {
        _tutorialPosition = cursor->rect().localPosition();
        _tutorialRotation = cursor->rect().localEulerAngles();
    }
}

void UIGameTutorial::SetLight(float amount) {
    engine::Image* target = m_target.get();
    if (target == nullptr || (amount == m_light)) {
        return;
    }
    // Read just when leaving 0, while the target still has its own colour; a later reading would
    // be half lit, and SetLight(0) could not restore the original. Change the target only at light
    // 0, as the stored colour belongs to the old one.
    if (m_light == 0) {
        m_targetColor = target->color();
    }
    m_light = amount;
    const engine::Color& from = m_targetColor;
    target->setColor(
        {from.r + (LitColor.r - from.r) * amount, from.g + (LitColor.g - from.g) * amount,
         from.b + (LitColor.b - from.b) * amount, from.a + (LitColor.a - from.a) * amount});
    const float scale = 1 + (LitScale - 1) * amount;
    target->object().rect().setLocalScale({scale, scale, 1});
}

// Forgets the handle without stopping the routine, so StopTutorial stops it first.
void UIGameTutorial::Reset() {
    _tutorialRoutine = {};
    SetLight(0);
    if (engine::SceneObject* cursor = m_tutorialCursor.get()) {
        cursor->rect().setLocalPosition(_tutorialPosition);
        cursor->rect().setLocalEulerAngles(_tutorialRotation);
        cursor->rect().setLocalScale({1, 1, 1});
    }
    if (engine::Image* image = m_img.get()) {
        image->object().SetActive(false);
    }
}

// Asks the scheduler because a set handle does not prove a run: the routine's early return on a
// missing cursor leaves it set.
bool UIGameTutorial::running() const {
    return world().scheduler().IsRunning(_tutorialRoutine);
}

void UIGameTutorial::StartTutorial(const engine::Sprite& sprite, engine::Vec2 sizeDelta,
                                   engine::Vec3 pos1, engine::Vec3 pos2) {
    if (engine::Image* image = m_img.get()) {
        image->setSprite(sprite);
        image->setPreserveAspect(true);
        image->object().rect().setSizeDelta(sizeDelta);
    }
    if (engine::SceneObject* cursor = m_tutorialCursor.get()) {
        // The hand passes over the pictures the board has just dealt.
        cursor->SetAsLastSibling();
    }
    // Converted once, before the start delay, so a slot moved within the board during the wait is
    // not followed.
    const engine::Vec3 local1 = rect().InverseTransformPoint(pos1);
    const engine::Vec3 local2 = rect().InverseTransformPoint(pos2);
    _tutorialRoutine = StartRoutine(TutorialRoutine(*this, local1, local2));
}

void UIGameTutorial::StopTutorial() {
    if (_tutorialRoutine) {
        StopRoutine(_tutorialRoutine);
    }
    Reset();
}

// Takes its parameters by value because the coroutine lives on after the call, when references to
// the caller's locals would dangle.
engine::Routine UIGameTutorial::TutorialRoutine(engine::Ref<UIGameTutorial> self, engine::Vec3 pos1,
                                                engine::Vec3 pos2) {
    co_await Coroutines::WaitFor(StartDelay);

    engine::SceneObject* cursor = self->m_tutorialCursor.get();
    if (cursor == nullptr) {
        co_return;
    }
    // Later steps fetch the cursor through this reference, as it may be gone by a later frame.
    const engine::Ref<engine::SceneObject> cursorRef(cursor);
    cursor->SetActive(true);
    const engine::Vec3 startPosition = cursor->rect().localPosition();
    const engine::Vec3 startRotation = cursor->rect().localEulerAngles();
    // Keeps the cursor's own z, so the hand travels in x and y alone.
    const engine::Vec3 secondPosition{pos1.x, pos1.y, startPosition.z};
    const engine::Vec3 thirdPosition{pos2.x, pos2.y, startPosition.z};
    const engine::Vec3 endRotation = startRotation + engine::Vec3{0, 0, 5};
    auto setPosition = [cursorRef](engine::Vec3 value) {
        if (engine::SceneObject* c = cursorRef.get()) {
            c->rect().setLocalPosition(value);
        }
    };
    auto setPose = [cursorRef](float scale, engine::Vec3 rotation) {
        if (engine::SceneObject* c = cursorRef.get()) {
            c->rect().setLocalScale({scale, scale, 1});
            c->rect().setLocalEulerAngles(rotation);
        }
    };

    co_await Coroutines::Update(
        [=](float p) { setPosition(CursorMotion::Glide(startPosition, secondPosition, p)); },
        ApproachDuration);

    if (engine::Image* image = self->m_img.get()) {
        image->object().SetActive(true);
    }
    co_await Coroutines::Update(
        [=](float p) {
            const float c = CursorMotion::Clamp01(p);
            // Halfway through, the scale is 0.9 and the z angle 2.5 above the start; the release
            // step runs this backwards.
            setPose(1 - 0.2f * c, startRotation + (endRotation - startRotation) * c);
        },
        PressDuration);

    // The silhouette lights up over the second half of the carry, as the picture arrives.
    co_await Coroutines::Update(
        [=](float p) {
            setPosition(CursorMotion::Glide(secondPosition, thirdPosition, p));
            if (UIGameTutorial* tutorial = self.get()) {
                // A p of 0.5 gives 0, 0.75 gives 0.5 and 1 gives 1.
                tutorial->SetLight(std::clamp(p * 2 - 1, 0.0f, 1.0f));
            }
        },
        CarryDuration);

    co_await Coroutines::Update(
        [=](float p) {
            const float c = CursorMotion::Clamp01(p);
            setPose(0.8f + 0.2f * c, endRotation + (startRotation - endRotation) * c);
        },
        PressDuration);

    if (engine::Image* image = self->m_img.get()) {
        image->object().SetActive(false);
    }
    co_await Coroutines::Update(
        [=](float p) {
            setPosition(thirdPosition + (startPosition - thirdPosition) * CursorMotion::Clamp01(p));
            if (UIGameTutorial* tutorial = self.get()) {
                // A p of 0.1 gives 0.7; from a third of the way on it is 0, which restores the
                // stored colour and scale 1.
                tutorial->SetLight(std::max(0.0f, 1 - CursorMotion::Clamp01(p) * 3));
            }
        },
        ReturnDuration);

    if (engine::SceneObject* c = cursorRef.get()) {
        c->SetActive(false);
    }
    if (UIGameTutorial* tutorial = self.get()) {
        // With the handle empty, a later StopTutorial goes straight to Reset.
        tutorial->_tutorialRoutine = {};
    }
}
