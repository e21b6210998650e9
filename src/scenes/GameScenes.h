// The game's two scenes: the boot scene (build index 0), whose loader opens the main scene
// (build index 1), which holds every screen at once. Only this folder knows concrete content.
#pragma once

#include "scenes/GameContent.h"

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace GameScenes {

constexpr int BootScene = 0;
constexpr int MainScene = 1;

void Register(engine::SceneManager& scenes, const GameContent& content);
void BuildBootScene(engine::World& world);
void BuildMainScene(engine::World& world, const GameContent& content);

}  // namespace GameScenes
