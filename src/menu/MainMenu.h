// The map of levels. It shows every level's button in the level's colour: a locked level
// cannot be pressed, a completed one wears a star. Tapping an open level opens it. The
// navigator also asks it for the walk to a level, which ends by opening that level, and for
// moving the map's marker onto a level's button, whose colour becomes the level's background.
#pragma once

#include <vector>

#include "app/Scene.h"
#include "engine/core/Geometry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"

class MainMenu : public Scene {
public:
    static constexpr float WalkDuration = 1.0f;

    // Walks to the level's button and then opens the level in the marker's colour.
    void PlayLevelAfterAnim(int level);
    // Puts the marker on the level's button in the button's colour, and returns that colour.
    engine::Color ReplacePoint(int level);
    // A level button was tapped.
    void OnLevelClick(int level);

    engine::Color markerColor() const { return m_markerColor; }
    int markerLevel() const { return m_markerLevel; }

    // ---- Scene fields
    void setLevelColors(std::vector<engine::Color> colors) { m_levelColors = std::move(colors); }
    // One button per level, in order of play: an open level shows one of its pictures, a
    // locked one a lock, a completed one a star as well.
    struct LevelButton {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::SceneObject> picture;
        engine::Ref<engine::SceneObject> locked;
        engine::Ref<engine::SceneObject> completed;
    };
    void setLevelButtons(std::vector<LevelButton> buttons) { m_levelButtons = std::move(buttons); }
    const std::vector<LevelButton>& levelButtons() const { return m_levelButtons; }

protected:
    // Every level's state is read afresh each time the map is shown.
    void OnEnable() override;

private:
    static engine::Routine WalkToLevel(engine::Ref<MainMenu> menu, int level);

    std::vector<engine::Color> m_levelColors;
    std::vector<LevelButton> m_levelButtons;
    engine::Color m_markerColor{1, 1, 1, 1};
    int m_markerLevel = 0;
};
