// What the scenes are assembled from: the levels in order of play (each one's saved name and
// colour), the collection's pictures in order of play, and the sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Geometry.h"

struct LevelContent {
    std::string name;
    engine::Color color;
};

struct GameContent {
    std::vector<LevelContent> levels;
    std::vector<std::string> pictures;
    engine::AudioClip music;

    // The game's own content.
    static GameContent Default();
};
