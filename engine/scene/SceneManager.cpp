/*
 * Both load paths end in LoadScene, which swaps the world's contents for what the registered
 * builder creates; the deferred path only stores an index until CompletePendingLoad takes it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    m_scenes[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::LoadScene(int buildIndex) {
    const auto it = m_scenes.find(buildIndex);
    if (it == m_scenes.end()) {
        Log::Error("No scene has build index " + std::to_string(buildIndex) +
                   ": register it with SceneManager::Register before loading it");
        return false;
    }
    // The lookup comes first, so an unknown index leaves the current scene intact.
    m_world.DestroyAll();
    m_active = buildIndex;
    m_world.BeginBuild();
    it->second.builder(m_world);
    m_world.EndBuild();
    return true;
}

void SceneManager::LoadSceneAsync(int buildIndex) {
    m_pending = buildIndex;
}

void SceneManager::CompletePendingLoad() {
    if (m_pending) {
        const int index = *m_pending;
        // Cleared before loading, so that a LoadSceneAsync call made by the builder stays pending
        // for the next CompletePendingLoad.
        m_pending.reset();
        LoadScene(index);
    }
}

const std::string& SceneManager::activeSceneName() const {
    // Static because a reference is returned, as when m_active is still -1 and unregistered.
    static const std::string none;
    const auto it = m_scenes.find(m_active);
    return it != m_scenes.end() ? it->second.name : none;
}

}  // namespace engine
