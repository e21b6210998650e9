// The settings overlay, shown over the map; its close button asks the navigator to hide it.
#pragma once

#include "app/Scene.h"

class SettingsController : public Scene {
public:
    void OnCloseClick();
};
