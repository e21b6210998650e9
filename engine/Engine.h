// The platform the game runs on: one world with its scenes, the backend's platform and audio
// services, and the frame loop. The entry point (or a test) creates one Engine with the
// backends it chose; while it lives, Engine::Current() reaches it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/backend/AudioDevice.h"
#include "engine/backend/Input.h"
#include "engine/backend/Platform.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/Screen.h"
#include "engine/core/Event.h"
#include "engine/core/ReusedList.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ShownPictures.h"

namespace engine {

class Engine {
public:
    Engine(Platform& platform, AudioDevice& audio);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool HasCurrent();

    World& world() { return m_world; }
    SceneManager& scenes() { return m_scenes; }
    Platform& platform() { return m_platform; }
    AudioDevice& audio() { return m_audio; }
    // The screen the game is shown on; the backend updates it when the window changes.
    const Screen& screen() const { return m_screen; }
    void setScreen(const Screen& screen);

    // Where the backend pushes pointer input; the next Step hands it to the event system.
    InputQueue& input() { return m_input; }
    // While `ready` returns false, input (pointers and "back") waits in the queue instead of
    // being delivered, so that nothing reaches screens that cannot act on it yet (a scene still
    // loading, screens before their set-up) and nothing is lost either. Open by default.
    void setInputReady(std::function<bool()> ready) { m_inputReady = std::move(ready); }
    bool inputReady() const;
    // Raised inside Step right before the frame's input is delivered: where the game's own
    // drivers (opening a level from the command line) act, at the moment a tap would.
    Event<>& onBeforeInput() { return m_onBeforeInput; }
    // Raised inside Step when the backend reported "back".
    Event<>& onBack() { return m_onBack; }
    // Raised by the backend, outside any frame, when the game may be stopped without another
    // word: it goes to the background, or the system is ending it (phones and tablets). The
    // game puts its progress on the disk there.
    Event<>& onSuspend() { return m_onSuspend; }
    // Delivers the pointer input to the handlers of the scene (drag threshold, pixel density).
    EventSystem& eventSystem() { return m_eventSystem; }

    // One frame of `deltaTime` seconds, the same on every backend: a pending scene load
    // completes, game time advances and first-frame steps run, then "back" and the pointer input
    // that arrived since the last frame are delivered, then updates, routines and layout run
    // (see World.h). Render follows, so a tween started from a tap is drawn at its start value.
    void Step(float deltaTime);
    // The game time at which the next frame is wanted: now when input waits, a scene is to
    // load, pictures are being prepared or something moves; later when only timed waits are
    // pending; Activity::Never when nothing will change without input. A window sleeps until
    // then or until input arrives.
    double NextFrameTime() const;
    // Asks the renderer to get pictures ready ahead of their first use (see
    // Renderer::Prepare); handed over at the next Render.
    void PreparePicture(const Sprite& sprite, glm::ivec2 pixelSize) {
        PictureRequest& request = m_picturesToPrepare.Add();
        request.sprite = sprite;
        request.pixelSize = pixelSize;
    }
    // Builds the frame's draw list, unless nothing drawn changed since the last build, and
    // hands it to the renderer when it differs from the last one drawn (an idle screen costs
    // no drawing); `force` (a window exposed or resized), or a prepared picture taken into
    // use, builds and draws the whole frame in any case. A frame with nothing of the scene
    // (no camera, no graphic) is not drawn before the first one that has something, so no
    // blank frame shows at start-up. Returns whether it drew.
    bool Render(Renderer& renderer, bool force = false);
    // Whether something drawn changed since the last draw list was built.
    bool changedSinceBuilt() const {
        return !m_hasBuilt || m_world.activity().changes() != m_builtChanges ||
               !m_picturesToPrepare.empty();
    }
    // Whether a frame was handed to the renderer yet.
    bool hasDrawn() const { return m_hasDrawn; }
    // The draw list of the last Render.
    const DrawList& drawList() const { return m_drawList; }

    // ---- What the frames cost, for figures
    struct Counts {
        std::uint64_t stepped = 0;  // frames stepped
        std::uint64_t built = 0;    // draw lists built
        std::uint64_t drawn = 0;    // draw lists handed to the renderer
        std::uint64_t pixels = 0;   // pixels of the regions they changed
    };
    const Counts& counts() const { return m_counts; }

private:
    // Marks a change when the renderer replaced a texture since it last looked.
    void NoteReplacedTextures(const Renderer& renderer);

    Platform& m_platform;
    AudioDevice& m_audio;
    Screen m_screen;
    InputQueue m_input;
    std::function<bool()> m_inputReady;
    Event<> m_onBeforeInput;
    Event<> m_onBack;
    Event<> m_onSuspend;
    EventSystem m_eventSystem;
    CanvasRenderer m_canvasRenderer;
    ShownPictures m_shownPictures;
    struct PictureRequest {
        Sprite sprite;
        glm::ivec2 pixelSize{0, 0};
    };
    ReusedList<PictureRequest> m_picturesToPrepare;  // this frame's
    DrawList m_drawList;
    DrawList m_drawnList;
    bool m_hasDrawn = false;
    bool m_hasBuilt = false;
    std::uint64_t m_builtChanges = 0;
    std::uint64_t m_adoptedPictures = 0;
    std::uint64_t m_replacedTextures = 0;
    bool m_rendererPreparing = false;
    Counts m_counts;
    World m_world;
    SceneManager m_scenes;
    Engine* m_previous = nullptr;
};

}  // namespace engine
