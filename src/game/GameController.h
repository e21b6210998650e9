// A level board: one per level, named by its saved key (for example "level-01"). The board sets
// itself up each time it is enabled and resets itself when disabled; its return button takes
// the player back to the map.
#pragma once

#include "app/Scene.h"

class GameController : public Scene {
public:
    void OnReturnClick();
};
