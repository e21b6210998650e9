// The level-finished overlay, shown over the completed board. It celebrates at once with the
// won sound and a firework, after 3 s dims the board over 0.6 s and then offers its home,
// replay and next buttons. Show starts the celebration and keeps its handle so that Hide can
// stop it wherever it is; the navigator calls Hide before every showing and whenever it
// leaves the overlay.
#pragma once

#include "app/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/ui/Image.h"

class GameFinishController : public Scene {
public:
    static constexpr float CelebrationDuration = 3.0f;
    static constexpr float DimDuration = 0.6f;
    static constexpr engine::Color DimColor{0, 0, 0, 0.7f};

    void Show();
    void Hide();
    bool showing() const;

    void OnHomeClick();
    void OnRestartClick();
    void OnNextClick();

    // ---- Scene fields
    void setFireWork(engine::SceneObject& fireWork) { m_fireWork = fireWork; }
    void setDim(engine::Image& dim) { m_dim = dim; }
    void setMenuNode(engine::SceneObject& menuNode) { m_menuNode = menuNode; }
    void setWonSound(engine::AudioClip clip) { m_wonSound = std::move(clip); }
    // The button the keyboard's focus goes to when the buttons appear (the way on).
    void setFirstFocus(engine::SceneObject& button) { m_firstFocus = button; }
    engine::SceneObject* fireWork() const { return m_fireWork.get(); }
    engine::Image* dim() const { return m_dim.get(); }
    engine::SceneObject* menuNode() const { return m_menuNode.get(); }

private:
    static engine::Routine ShowRoutine(engine::Ref<GameFinishController> self);

    engine::Ref<engine::SceneObject> m_fireWork;
    engine::Ref<engine::Image> m_dim;
    engine::Ref<engine::SceneObject> m_menuNode;
    engine::Ref<engine::SceneObject> m_firstFocus;
    engine::AudioClip m_wonSound;
    engine::RoutineHandle m_routine;
};
