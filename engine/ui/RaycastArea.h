// An invisible graphic that pointers hit: it draws nothing and takes the presses over its
// rectangle, so that a tap on the empty part of a screen reaches the screen's own handler.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class RaycastArea : public Graphic {
protected:
    void OnPopulateMesh(MeshBuilder& builder) override { builder.Clear(); }
};

}  // namespace engine
