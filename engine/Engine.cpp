#include "engine/Engine.h"

#include "engine/ui/ChangedRegion.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

Engine* g_current = nullptr;

// Stands in for the renderer while the first frame shown is walked once ahead of its build:
// every picture the frame will ask for is handed to Prepare instead, so that the backend
// rasterises them side by side off the main thread; the build then finds them ready. Pictures
// and texts given back empty leave the graphics as they are (as a picture still being made
// does); the texts are made by the build, beside the pictures being made.
class PictureGatherer final : public Renderer {
public:
    explicit PictureGatherer(Renderer& renderer) : m_renderer(renderer) {}

    glm::ivec2 outputSize() const override { return m_renderer.outputSize(); }
    TextureInfo Picture(const Sprite& sprite, glm::ivec2 pixelSize) override {
        if (sprite.effect == SpriteEffect::NONE) {
            m_renderer.Prepare(sprite, pixelSize);
        }
        return {};
    }
    TextureInfo Text(std::string_view, float, bool) override { return {}; }
    void Draw(const DrawList&) override {}

private:
    Renderer& m_renderer;
};

}  // namespace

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

void Engine::setScreen(const Screen& screen) {
    if (screen != m_screen) {
        m_screen = screen;
        m_world.activity().MarkChanged();
    }
}

void Engine::Step(float deltaTime) {
    ++m_counts.stepped;
    m_world.activity().BeginFrame();
    m_scenes.CompletePendingLoad();
    m_world.BeginFrame(deltaTime);
    m_onBeforeInput.Invoke();
    if (inputReady()) {
        if (m_input.TakeBack()) {
            m_onBack.Invoke();
        }
        m_eventSystem.Process(m_input, m_world, m_screen.height);
    }
    m_world.EndFrame();
}

bool Engine::inputReady() const {
    return !m_inputReady || m_inputReady();
}

double Engine::NextFrameTime() const {
    // Input held back until the screens are ready waits for the frames that make them so.
    // Pictures being prepared are drawn in the first frame after they are ready.
    if (m_scenes.loadPending() || ((!m_input.empty() || m_input.backPending()) && inputReady()) ||
        !m_picturesToPrepare.empty() || m_rendererPreparing) {
        return m_world.time().time();
    }
    return m_world.NextFrameTime();
}

void Engine::NoteReplacedTextures(const Renderer& renderer) {
    const std::uint64_t replaced = renderer.replacedTextures();
    if (replaced != m_replacedTextures) {
        m_replacedTextures = replaced;
        m_world.activity().MarkChanged();
    }
}

bool Engine::Render(Renderer& renderer, bool force) {
    for (const PictureRequest& request : m_picturesToPrepare) {
        renderer.Prepare(request.sprite, request.pixelSize);
    }
    m_picturesToPrepare.Clear();
    // A picture finished off the main thread changes what is drawn without any change in the
    // scene: the whole frame is built and drawn again.
    const std::uint64_t adopted = renderer.AdoptPrepared();
    m_rendererPreparing = renderer.preparing();
    if (adopted != m_adoptedPictures) {
        m_adoptedPictures = adopted;
        force = true;
    }
    // A raster replaced under its handle draws differently from the same scene: the frame is
    // built again, and draws where the new raster shows.
    NoteReplacedTextures(renderer);
    const std::uint64_t changes = m_world.activity().changes();
    if (!force && m_hasBuilt && changes == m_builtChanges) {
        return false;
    }
    // Read before building: a picture that changes shape while it is drawn marks a change,
    // which the next frame builds.
    m_builtChanges = changes;
    m_hasBuilt = true;
    ++m_counts.built;
    if (!m_hasDrawn) {
        // The first frame shown waits for all of its pictures (nothing may pop in after it):
        // asked for all at once, they are made side by side rather than one after another.
        // Walked by a canvas renderer of its own, so that the frame's own build finds nothing
        // of this one to copy.
        PictureGatherer gatherer(renderer);
        CanvasRenderer walk;
        DrawList ahead;
        walk.Build(m_world, gatherer, m_screen.height, ahead);
    }
    const bool showsScene = m_canvasRenderer.Build(m_world, renderer, m_screen.height, m_drawList);
    // After the build, so that the pictures it loaded are among those held.
    m_shownPictures.Update(m_world, renderer);
    // One replaced while the frame was built may be drawn with its old generation by graphics
    // that asked for it first: the next frame draws them again.
    NoteReplacedTextures(renderer);
    if (!m_hasDrawn && !showsScene) {
        return false;
    }
    if (!force && m_hasDrawn && m_drawList == m_drawnList) {
        return false;
    }
    if (force || !m_hasDrawn) {
        renderer.Draw(m_drawList);
        const glm::ivec2 size = renderer.outputSize();
        m_counts.pixels += static_cast<std::uint64_t>(size.x) * size.y;
    } else {
        // Most of the window changed, or its layout: all of it is drawn again, though what
        // lies under the first change may still be as it was.
        const glm::ivec2 size = renderer.outputSize();
        const Region region = ChangedRegion(m_drawnList, m_drawList, size)
                                  .value_or(Region(glm::ivec4{0, 0, size.x, size.y}));
        if (region.empty()) {
            // Nothing that shows changed (a look going on under a panel): the window keeps its
            // pixels, and the next frame is compared with what it shows.
            return false;
        }
        renderer.DrawRegion(m_drawList, region, UnchangedBatches(m_drawnList, m_drawList));
        m_counts.pixels += static_cast<std::uint64_t>(region.area());
    }
    // Pictures finished on workers are taken into use while drawing, too.
    NoteReplacedTextures(renderer);
    m_drawnList.CopyFrom(m_drawList);
    m_hasDrawn = true;
    ++m_counts.drawn;
    return true;
}

}  // namespace engine
