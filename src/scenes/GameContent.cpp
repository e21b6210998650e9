#include "scenes/GameContent.h"

#include <cstdio>

GameContent GameContent::Default() {
    // Light colours, so that dark silhouettes stand out; neighbours differ in hue.
    static const engine::Color palette[] = {
        {0.99f, 0.87f, 0.60f, 1}, {0.72f, 0.90f, 0.98f, 1}, {0.80f, 0.94f, 0.72f, 1},
        {0.99f, 0.78f, 0.80f, 1}, {0.86f, 0.80f, 0.98f, 1},
    };
    GameContent content;
    for (int i = 0; i < 20; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "level-%02d", i + 1);
        content.levels.push_back({name, palette[i % 5]});
    }
    content.music = engine::AudioClip{"sounds/music.wav"};
    return content;
}
