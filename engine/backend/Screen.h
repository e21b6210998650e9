// The screen the game is shown on, in pixels: its size and the safe area (the part free of
// notches, rounded corners and system bars), as a rectangle with y upwards from the bottom.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

struct Screen {
    int width = 1920;
    int height = 1080;
    Rect safeArea{0, 0, 1920, 1080};

    bool operator==(const Screen&) const = default;
};

}  // namespace engine
