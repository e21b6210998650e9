// Clips everything drawn below its element to the element's rectangle (as an axis-aligned
// rectangle on screen), and keeps pointers from hitting what lies outside it: the viewport of
// a scroll view.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
public:
    RectMask() { setWalkRole(WalkRole::MASK); }
};

}  // namespace engine
