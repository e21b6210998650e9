/*
 * Runs the end-of-level celebration as two routines: one plays the sound and firework, waits,
 * tints the board and reveals the menu, then starts the second, which animates the buttons until
 * it is stopped. Both draw buttons through SetButtonLook, which shares one scratch list. Hide
 * stops both and restores the resting look, so the next Show starts from a clear veil. Clicks are
 * passed on to the navigator.
 */
#include "game/GameFinishController.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "app/SceneController.h"
#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "utility/Coroutines.h"
#include "utility/ImageExtension.h"

namespace {

// Ignores null, so a scene field left unset just drops its part of the show.
void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

}  // namespace

// The two curves meet at the peak: progress 0 gives 0.5, 0.3 about 0.96, 0.6 gives 1.15 and 1
// gives 1.
float GameFinishController::PopScale(float progress) {
    // From half size up past the full size in the first 60 %, then settling back onto it.
    constexpr float Start = 0.5f;
    constexpr float Peak = 0.6f;
    if (progress < Peak) {
        return Start + (PopOvershoot - Start) * std::sin(progress / Peak * 1.5707964f);
    }
    const float settle = (1.0f - std::cos((progress - Peak) / (1.0f - Peak) * 3.1415927f)) / 2;
    return PopOvershoot + (1.0f - PopOvershoot) * settle;
}

// A channel of 0.2 becomes 0.2 + 0.8 * 0.7 = 0.76. The level colour's own alpha is ignored.
engine::Color GameFinishController::VeilColor(engine::Color levelColor) {
    const auto towardsWhite = [](float channel) {
        return channel + (1.0f - channel) * VeilWhiteness;
    };
    return {towardsWhite(levelColor.r), towardsWhite(levelColor.g), towardsWhite(levelColor.b),
            VeilAlpha};
}

// Overwrites the handle, so a run still going must be stopped with Hide first or it can no longer
// be reached.
void GameFinishController::Show() {
    m_routine = StartRoutine(ShowRoutine(*this));
}

void GameFinishController::Hide() {
    if (m_routine) {
        StopRoutine(m_routine);
    }
    if (m_buttonsRoutine) {
        StopRoutine(m_buttonsRoutine);
    }
    // A stopped pop or breath can leave a button small, faint or enlarged.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        SetButtonLook(i, 1.0f, 1.0f);
    }
    if (engine::Image* dim = m_dim.get()) {
        dim->setColor({0, 0, 0, 0});
        SetActive(m_fireWork.get(), false);
        dim->object().SetActive(false);
    } else {
        SetActive(m_fireWork.get(), false);
    }
    SetActive(m_menuNode.get(), false);
}

// Follows the first routine only, not the one that animates the buttons.
bool GameFinishController::showing() const {
    return world().scheduler().IsRunning(m_routine);
}

engine::Routine GameFinishController::ShowRoutine(engine::Ref<GameFinishController> self) {
    if (AudioController* audio = Application::AudioController()) {
        audio->PlayOverMusic(self->m_wonSound, self->m_wonSoundSeconds);
    }
    if (engine::SceneObject* fireWork = self->m_fireWork.get()) {
        fireWork->SetActive(true);
        if (auto* particles = fireWork->GetComponent<engine::ParticleSystem>()) {
            particles->Play(true);
        }
    }
    if (engine::Image* dim = self->m_dim.get()) {
        dim->object().SetActive(true);
    }
    co_await Utility::Coroutines::WaitFor(CelebrationDuration);

    if (engine::Image* dim = self->m_dim.get()) {
        const engine::Camera* camera = self->m_camera.get();
        // Without a camera the level counts as white, which gives a white veil.
        const engine::Color level =
            camera != nullptr ? camera->backgroundColor() : engine::Color{1, 1, 1, 1};
        co_await Utility::ImageExtension::ChangeColor(*dim, VeilColor(level), DimDuration);
    }

    SetActive(self->m_fireWork.get(), false);
    // Hide left the buttons opaque and full size; shrinking and clearing them before the menu node
    // is activated keeps them from flashing up before their pop.
    for (std::size_t i = 0; i < self->m_buttons.size(); ++i) {
        self->SetButtonLook(i, PopScale(0), 0.0f);
    }
    SetActive(self->m_menuNode.get(), true);
    if (engine::SceneObject* first = self->m_firstFocus.get()) {
        engine::Engine::Current().eventSystem().focus().SetFocus(first);
    }
    self->m_buttonsRoutine = self->StartRoutine(ButtonsRoutine(self));
}

// The index must be below the button count; an empty reference is skipped. Alpha replaces each
// graphic's own value rather than scaling it.
void GameFinishController::SetButtonLook(std::size_t index, float scale, float alpha) {
    engine::SceneObject* button = m_buttons[index].get();
    if (button == nullptr) {
        return;
    }
    button->rect().setLocalScale({scale, scale, 1});
    button->GetComponentsInChildren(m_graphics);
    for (engine::Graphic* graphic : m_graphics) {
        engine::Color color = graphic->color();
        // While a button only breathes its alpha stays 1, so no colour is set again.
        if (color.a != alpha) {
            color.a = alpha;
            graphic->setColor(color);
        }
    }
    // Keeps no raw pointers to graphics between calls.
    m_graphics.clear();
}

engine::Routine GameFinishController::ButtonsRoutine(engine::Ref<GameFinishController> self) {
    // One clock for all the buttons: each pops in its own stretch, then next breathes.
    const std::size_t count = self->m_buttons.size();
    const float popsEnd = PopStagger * static_cast<float>(count) + PopDuration;
    co_await Utility::Coroutines::Update(
        [self, count](float p) {
            const float t = p * (PopStagger * static_cast<float>(count) + PopDuration);
            for (std::size_t i = 0; i < count; ++i) {
                // With three buttons at t = 0.28 the locals are 0.875, 0.5 and 0.125. Opacity is
                // full from local 0.35, so only the third is still fading.
                const float local =
                    std::clamp((t - PopStagger * static_cast<float>(i)) / PopDuration, 0.0f, 1.0f);
                self->SetButtonLook(i, PopScale(local), std::min(1.0f, local / 0.35f));
            }
        },
        popsEnd);
    // With no buttons, count - 1 below would wrap round to a huge index.
    if (count == 0) {
        co_return;
    }
    for (;;) {
        co_await Utility::Coroutines::Update(
            [self, count](float p) {
                // Two whole cosine cycles start and end at zero, so each round joins the rest
                // without a jump; p = 0.25 is the first peak, at scale 1.07.
                const float breath = (1.0f - std::cos(p * BreathsPerRound * 6.2831853f)) / 2.0f;
                self->SetButtonLook(count - 1, 1.0f + (PulseScale - 1.0f) * breath, 1.0f);
            },
            PulsePeriod * BreathsPerRound);
        self->SetButtonLook(count - 1, 1.0f, 1.0f);
        co_await Utility::Coroutines::WaitFor(BreathRest);
    }
}

// Like the other two handlers, does nothing when there is no navigator.
void GameFinishController::OnHomeClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->GoToMenu();
    }
}

void GameFinishController::OnRestartClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->RestartLevel();
    }
}

void GameFinishController::OnNextClick() {
    if (SceneController* navigator = sceneController()) {
        navigator->GoToNextLevel();
    }
}
