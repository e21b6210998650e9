// The map of levels. The navigator asks it for two things besides showing and hiding it: the
// walk along the map's path to a level, which ends by opening that level, and moving the
// map's marker onto a level's button, whose colour becomes the level's background.
#pragma once

#include <vector>

#include "app/Scene.h"
#include "engine/core/Geometry.h"
#include "engine/routine/Routine.h"

class MainMenu : public Scene {
public:
    static constexpr float WalkDuration = 1.0f;

    // Walks to the level's button and then opens the level in the marker's colour.
    void PlayLevelAfterAnim(int level);
    // Puts the marker on the level's button in the button's colour, and returns that colour.
    engine::Color ReplacePoint(int level);

    // ---- Scene fields
    void setLevelColors(std::vector<engine::Color> colors) { m_levelColors = std::move(colors); }
    engine::Color markerColor() const { return m_markerColor; }
    int markerLevel() const { return m_markerLevel; }

private:
    static engine::Routine WalkToLevel(engine::Ref<MainMenu> menu, int level);

    std::vector<engine::Color> m_levelColors;
    engine::Color m_markerColor{1, 1, 1, 1};
    int m_markerLevel = 0;
};
