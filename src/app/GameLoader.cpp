/*
 * Queues the load of scene 1 without waiting for it.
 */
#include "app/GameLoader.h"

#include "engine/Engine.h"

void GameLoader::OnFirstFrame() {
    engine::Engine::Current().scenes().LoadSceneAsync(MainSceneIndex);
}
