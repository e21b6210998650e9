// The boot scene's only behaviour: on its first frame it asks for the main scene, which
// replaces the boot scene at the start of the next frame.
#pragma once

#include "engine/core/Component.h"

class GameLoader : public engine::Component {
public:
    static constexpr int MainSceneIndex = 1;

protected:
    void OnFirstFrame() override;
};
