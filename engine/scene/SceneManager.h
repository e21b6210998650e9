// Scenes by build index. Each scene is built by a registered builder that creates its objects
// inside an open build, so that at load every created step of the scene runs before any
// enabled step. Loading replaces the current scene: its objects are disabled and destroyed
// first. An asynchronous load completes at the start of the next frame.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class World;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : m_world(world) {}

    void Register(int buildIndex, std::string name, Builder builder);
    // Loads now; false (and an error naming the index) when no scene has that index.
    bool LoadScene(int buildIndex);
    // Asks for a load at the start of the next frame; a later request replaces an earlier one.
    void LoadSceneAsync(int buildIndex);
    // Called by the frame loop at the start of a frame.
    void CompletePendingLoad();

    int activeScene() const { return m_active; }
    const std::string& activeSceneName() const;
    bool loadPending() const { return m_pending.has_value(); }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };

    World& m_world;
    std::map<int, Entry> m_scenes;
    int m_active = -1;
    std::optional<int> m_pending;
};

}  // namespace engine
