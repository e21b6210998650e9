#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(Platform& platform, AudioDevice& audio)
    : m_platform(platform), m_audio(audio), m_scenes(m_world), m_previous(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // The scene goes first, while its components can still reach the engine's services.
    m_world.DestroyAll();
    g_current = m_previous;
}

Engine& Engine::Current() {
    if (g_current == nullptr) {
        std::fprintf(stderr,
                     "tandora: no engine is running: create an engine::Engine before the game "
                     "code that needs one\n");
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Step(float deltaTime) {
    m_scenes.CompletePendingLoad();
    m_world.BeginFrame(deltaTime);
    m_onBeforeInput.Invoke();
    if (!m_inputReady || m_inputReady()) {
        if (m_input.TakeBack()) {
            m_onBack.Invoke();
        }
        m_eventSystem.Process(m_input, m_world, m_screen.height);
    }
    m_world.EndFrame();
}

bool Engine::Render(Renderer& renderer, bool force) {
    for (const PictureRequest& request : m_picturesToPrepare) {
        renderer.Prepare(request.sprite, request.pixelSize);
    }
    m_picturesToPrepare.clear();
    m_canvasRenderer.Build(m_world, renderer, m_screen.height, m_drawList);
    if (!force && m_hasDrawn && m_drawList == m_drawnList) {
        return false;
    }
    renderer.Draw(m_drawList);
    m_drawnList = m_drawList;
    m_hasDrawn = true;
    return true;
}

}  // namespace engine
