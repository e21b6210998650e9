// The map of levels, the game's home screen. It shows one button per level along a smoothed
// path and draws the walked stretch of the path on top; each button shows its level's state.
// Tapping a level puts the marker on its dot in the level's colour and grows it for one second
// until it covers the screen, then asks the navigator to open the level. Shown again, the map
// shrinks the marker back onto the dot. On the way to the fifth, ninth, thirteenth and
// seventeenth levels the navigator asks for the walk: the walked line grows to the next level,
// which then opens as a tap would. The hand demonstration points at the current level five
// seconds after the map is shown.
//
// The navigator gives it its back-reference on its first frame, and activates and deactivates
// it; the level states must be in the store before it is first enabled, since enabling reads
// them all. A stored state outside the three known ones is logged as an out-of-range "state"
// error; the rest of that enabling pass is skipped and the game goes on.
#pragma once

#include <vector>

#include "app/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "menu/MenuButton.h"
#include "menu/MyImage.h"
#include "menu/UITutorial.h"
#include "ui/UISplineRenderer.h"
#include "utility/Coroutines.h"

class MainMenu : public Scene {
public:
    // Seconds of the marker's grow and shrink.
    static constexpr float ScaleDuration = 1.0f;
    // The marker's scale when it covers the screen.
    static constexpr float CoverScale = 100.0f;
    // Below this width-to-height ratio the map takes the screen's full height.
    // (a portrait screen's map is placed by the map's layout)
    static constexpr float NarrowAspect = 1.35f;
    static constexpr float WalkDuration = 1.0f;
    static constexpr float WalkPause = 0.5f;
    static const int Hide;

    // A level's button was tapped (or the walk reached it): the marker grows and the level opens.
    void PlayLevel(int level);
    // The walk to a level's button, then PlayLevel; at once when the marker is not shrinking.
    void PlayLevelAfterAnim(int level);
    // Puts the marker on the level's dot in the dot's colour, also while the menu is inactive,
    // and returns that colour.
    engine::Color ReplacePoint(int level);
    // The bar's buttons.
    void OnSettingsClick();
    void OnCollectionClick();

    // The first level whose state is CURRENT, or 0: where the hand points.
    int CurrentLevel() const;
    // The marker is growing or shrinking.
    bool markerScaling() const;
    MyImage* point() const { return m_point.get(); }
    UITutorial* tutorial() const { return m_tutorial.get(); }
    engine::Animator* menuButtons() const { return m_menuButtons.get(); }
    UI::UISplineRenderer* completedLine() const { return m_completedLine.get(); }
    UI::UISplineRenderer* lineRenderer() const { return m_lineRenderer.get(); }
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    MenuButton* button(int level) const;

    // ---- Scene fields
    void setMapTransform(engine::SceneObject& map) { m_mapTransform = map; }
    void setLineRenderer(UI::UISplineRenderer& line) { m_lineRenderer = line; }
    void setCompletedLine(UI::UISplineRenderer& line) { m_completedLine = line; }
    void setButtons(const std::vector<MenuButton*>& buttons);
    void setPoint(MyImage& point) { m_point = point; }
    void setMenuButtons(engine::Animator& animator) { m_menuButtons = animator; }
    void setTutorial(UITutorial& tutorial) { m_tutorial = tutorial; }

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void InitButtons();
    void FitMap();
    void StartPointScale(float to, Utility::Coroutines::Callback onComplete);
    static engine::Routine PlayLevelAfterAnimRoutine(engine::Ref<MainMenu> self, int level);

    engine::Ref<engine::SceneObject> m_mapTransform;
    engine::Ref<UI::UISplineRenderer> m_lineRenderer;
    engine::Ref<UI::UISplineRenderer> m_completedLine;
    std::vector<engine::Ref<MenuButton>> m_buttons;
    engine::Ref<MyImage> m_point;
    engine::Ref<engine::Animator> m_menuButtons;
    engine::Ref<UITutorial> m_tutorial;
    engine::RoutineHandle m_pointScale;
};
