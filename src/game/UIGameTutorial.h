// The drag demonstration of a level board: a hand cursor that, when the child has not started
// a drag within 5 s of the board being shown, glides to the first slot, picks up a copy of its
// picture, carries it to the picture's silhouette, lets go and glides back. The board starts it
// at the end of every set-up and stops it at the first accepted drag and when it is hidden; a
// finished or stopped run is not repeated until the board is shown again. The board also names
// the target silhouette, which lights up as the carried picture arrives over it and goes dark
// again as the hand leaves; a stopped run puts it back as it was at once.
//
// It sits on the board's own object, before the board's controller, so that its reset on being
// enabled runs before the board's set-up starts it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Scheduler.h"
#include "engine/ui/Image.h"

class UIGameTutorial : public engine::Component {
public:
    static constexpr float StartDelay = 5.0f;
    static constexpr float ApproachDuration = 0.6f;
    static constexpr float PressDuration = 0.2f;
    static constexpr float CarryDuration = 0.6f;
    static constexpr float ReturnDuration = 1.0f;

    // sizeDelta: the carried picture's size; pos1 and pos2: the slot's and the silhouette's
    // world positions.
    void StartTutorial(const engine::Sprite& sprite, engine::Vec2 sizeDelta, engine::Vec3 pos1,
                       engine::Vec3 pos2);
    void StopTutorial();
    // The silhouette the next run carries its picture to; the board names it before starting.
    void setTarget(engine::Image& silhouette) { m_target = silhouette; }
    // How lit the target is, 0 (as it was) to 1 (LitColor, LitScale).
    float light() const { return m_light; }
    static constexpr engine::Color LitColor{0.42f, 0.38f, 0.30f, 0.9f};
    static constexpr float LitScale = 1.06f;
    bool running() const;

    // ---- Scene fields
    void setTutorialCursor(engine::SceneObject& cursor) { m_tutorialCursor = cursor; }
    void setImage(engine::Image& image) { m_img = image; }
    engine::SceneObject* cursor() const { return m_tutorialCursor.get(); }
    engine::Image* image() const { return m_img.get(); }

protected:
    void OnCreate() override;
    void OnEnable() override { Reset(); }

private:
    static engine::Routine TutorialRoutine(engine::Ref<UIGameTutorial> self, engine::Vec3 pos1,
                                           engine::Vec3 pos2);
    void Reset();
    void SetLight(float amount);

    engine::Ref<engine::SceneObject> m_tutorialCursor;
    engine::Ref<engine::Image> m_img;
    engine::RoutineHandle _tutorialRoutine;
    engine::Vec3 _tutorialPosition{0, 0, 0};
    engine::Vec3 _tutorialRotation{0, 0, 0};
    engine::Ref<engine::Image> m_target;
    engine::Color m_targetColor{0, 0, 0, 0};
    float m_light = 0;
};
