#include "game/GameFinishController.h"

#include "app/Application.h"
#include "app/SceneController.h"
#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "utility/Coroutines.h"
#include "utility/ImageExtension.h"

namespace {

void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

}  // namespace

void GameFinishController::Show() {
    m_routine = StartRoutine(ShowRoutine(*this));
}

void GameFinishController::Hide() {
    if (m_routine) {
        StopRoutine(m_routine);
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

bool GameFinishController::showing() const {
    return world().scheduler().IsRunning(m_routine);
}

engine::Routine GameFinishController::ShowRoutine(engine::Ref<GameFinishController> self) {
    if (AudioController* audio = Application::AudioController()) {
        audio->PlaySound(self->m_wonSound);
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
        co_await Utility::ImageExtension::ChangeColor(*dim, DimColor, DimDuration);
    }

    SetActive(self->m_fireWork.get(), false);
    SetActive(self->m_menuNode.get(), true);
    if (engine::SceneObject* first = self->m_firstFocus.get()) {
        engine::Engine::Current().eventSystem().focus().SetFocus(first);
    }
}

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
