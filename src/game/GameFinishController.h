// The level-finished overlay, shown over the completed board. It celebrates at once with the
// won sound (the music ducked under it) and a firework, after 3 s dims the board over 0.6 s and
// then offers its home, replay and next buttons. Show starts the celebration and keeps its handle
// so that Hide can stop it wherever it is; the navigator calls Hide before every showing and
// whenever it leaves the overlay.
#pragma once

#include <vector>
#include "app/Scene.h"
#include "engine/audio/AudioClip.h"

#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"

class GameFinishController : public Scene {
public:
    static constexpr float CelebrationDuration = 3.0f;
    static constexpr float DimDuration = 0.6f;
    // The veil: the level's colour mixed this far towards white, at this opacity.
    static constexpr float VeilWhiteness = 0.7f;
    static constexpr float VeilAlpha = 0.35f;
    // Each button fades in as it grows from half size past its size and back, this long after
    // the one before; it can be tapped from the first frame, where it is about to appear.
    static constexpr float PopDuration = 0.32f;
    static constexpr float PopStagger = 0.12f;
    static constexpr float PopOvershoot = 1.15f;
    // Next breathes between its size and this much larger, once per period, a few breaths at a
    // time with a still rest between them: the way on keeps calling, and a still screen costs
    // nothing while a child thinks.
    static constexpr float PulseScale = 1.07f;
    static constexpr float PulsePeriod = 1.3f;
    static constexpr int BreathsPerRound = 2;
    static constexpr float BreathRest = 4.0f;

    // The veil over a board of `levelColor`.
    static engine::Color VeilColor(engine::Color levelColor);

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
    // The buttons in the order they pop in; the last one, next, is the one that pulses.
    void setButtons(std::vector<engine::Ref<engine::SceneObject>> buttons) {
        m_buttons = std::move(buttons);
    }
    void setCamera(engine::Camera& camera) { m_camera = camera; }
    // The won sound and how long it rings: the music ducks under it for that long.
    void setWonSound(engine::AudioClip clip, float seconds) {
        m_wonSound = std::move(clip);
        m_wonSoundSeconds = seconds;
    }
    // The button the keyboard's focus goes to when the buttons appear (the way on).
    void setFirstFocus(engine::SceneObject& button) { m_firstFocus = button; }
    engine::SceneObject* fireWork() const { return m_fireWork.get(); }
    engine::Image* dim() const { return m_dim.get(); }
    engine::SceneObject* menuNode() const { return m_menuNode.get(); }

private:
    static engine::Routine ShowRoutine(engine::Ref<GameFinishController> self);
    static engine::Routine ButtonsRoutine(engine::Ref<GameFinishController> self);
    // A button's size and the opacity of everything drawn on it.
    void SetButtonLook(std::size_t index, float scale, float alpha);
    // The pop's scale at `progress` 0..1: from half size past the full size and back onto it.
    static float PopScale(float progress);

    engine::Ref<engine::SceneObject> m_fireWork;
    engine::Ref<engine::Image> m_dim;
    engine::Ref<engine::SceneObject> m_menuNode;
    engine::Ref<engine::SceneObject> m_firstFocus;
    engine::AudioClip m_wonSound;
    float m_wonSoundSeconds = 0;
    engine::RoutineHandle m_routine;
    std::vector<engine::Ref<engine::SceneObject>> m_buttons;
    // SetButtonLook's list of a button's graphics, kept for its memory only (empty between
    // calls): the buttons pop and breathe every frame the overlay shows.
    std::vector<engine::Graphic*> m_graphics;
    engine::Ref<engine::Camera> m_camera;
    engine::RoutineHandle m_buttonsRoutine;
};
