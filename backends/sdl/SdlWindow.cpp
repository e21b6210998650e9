#include "backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "backends/sdl/EnvironmentDefault.h"
#include "backends/sdl/PngSurface.h"
#include "backends/sdl/RendererChoice.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace sdl {

namespace {

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Room left on the desktop for the window's frame and title bar.
constexpr glm::ivec2 DecorationMargin{32, 64};

// X's compose table (how dead keys make accented letters) is read when SDL connects to the X
// server and makes the window's input context: a file of thousands of lines, most of the
// connection's start. The game takes no typed text, so while it connects the table is an
// empty file, unless the player named one.
constexpr const char* ComposeTable = "XCOMPOSEFILE";

// Mesa's llvmpipe starts a rasteriser thread per core and wakes every one of them for each
// batch of drawing it flushes, several times a frame. The game redraws only the small region
// that changed, so waking many costs more than the drawing they share (a dragged picture on
// level 1 took about a third more CPU with one per core); the first frame, though, is the whole
// window, and four threads draw it about 20 ms sooner than two and bring a dragged picture's
// pixels sooner, for a few points more of CPU while dragging. Never more than the cores. A
// real GPU's driver ignores the setting.
constexpr const char* RasteriserThreads = "LP_NUM_THREADS";
constexpr int RasteriserThreadCount = 4;

// Where the system shows no GPU device, Mesa can only rasterise in software. Told so, its GLX
// goes straight to the software rasteriser rather than first asking the X server for a GPU's
// direct rendering (DRI3, then DRI2): a GL start under Xvfb drew its first frame about 15 ms
// sooner.
constexpr const char* MesaInSoftware = "LIBGL_ALWAYS_SOFTWARE";

}  // namespace

glm::ivec2 SdlWindow::FitWindowSize(glm::ivec2 device, glm::ivec2 available) {
    if (device.x <= 0 || device.y <= 0) {
        return {std::max(1, available.x), std::max(1, available.y)};
    }
    const double scale = std::min({1.0, static_cast<double>(available.x) / device.x,
                                   static_cast<double>(available.y) / device.y});
    return {std::max(1, static_cast<int>(std::lround(device.x * scale))),
            std::max(1, static_cast<int>(std::lround(device.y * scale)))};
}

engine::Screen SdlWindow::ScreenFor(const engine::Screen& device, glm::ivec2 drawable) {
    engine::Screen screen;
    screen.width = drawable.x;
    screen.height = drawable.y;
    screen.safeArea = {0, 0, static_cast<float>(drawable.x), static_cast<float>(drawable.y)};
    if (device.width <= 0 || device.height <= 0) {
        return screen;
    }
    const double sx = static_cast<double>(drawable.x) / device.width;
    const double sy = static_cast<double>(drawable.y) / device.height;
    const auto scaled = [](float value, double scale) {
        return static_cast<float>(std::round(value * scale));
    };
    const engine::Rect& safe = device.safeArea;
    const float xMin = scaled(safe.xMin(), sx);
    const float yMin = scaled(safe.yMin(), sy);
    screen.safeArea = {xMin, yMin, scaled(safe.xMax(), sx) - xMin, scaled(safe.yMax(), sy) - yMin};
    return screen;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options) {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL leaves a renderer asked for by its driver unbatched (every draw sent to GL at once),
    // for programs that draw with GL themselves between SDL's calls; the game draws through
    // SDL alone.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!options.windowClass.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    std::optional<EnvironmentDefault> noComposeTable(std::in_place, ComposeTable, "/dev/null");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(std::string("No window can be opened: ") + SDL_GetError() +
                           " (run with --headless where there is no display)");
        return nullptr;
    }
    // The game draws in two dimensions, back to front: a GL window needs no depth or stencil
    // buffer (SDL asks for a depth buffer by default, a window-sized one that a software
    // rasteriser keeps in memory).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 1280, 720};
    }
    const glm::ivec2 size = FitWindowSize({options.device.width, options.device.height},
                                          glm::ivec2{usable.w, usable.h} - DecorationMargin);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, size.x, size.y, flags));
    if (!window) {
        engine::Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    noComposeTable.reset();
    SDL_SetWindowMinimumSize(window.get(), MinimumSize.x, MinimumSize.y);
    if (!options.icon.empty()) {
        std::string error;
        if (SurfacePtr icon = PngSurface::Read(options.icon, error)) {
            SDL_SetWindowIcon(window.get(), icon.get());
        } else {
            engine::Log::Warning("The window has no icon: " + error);
        }
    }
    const RendererChoice::Kind kind = RendererChoice::Resolve(options.renderer);
    bool software = !RendererChoice::AsksForGl(kind);
    RendererPtr renderer;
    bool softwareGl = false;
    if (!software) {
        const std::string threadCount =
            std::to_string(std::clamp(SDL_GetCPUCount(), 1, RasteriserThreadCount));
        const EnvironmentDefault threads(RasteriserThreads, threadCount.c_str());
        std::optional<EnvironmentDefault> inSoftware;
        if (RendererChoice::GlIsSoftwareWithoutAsking()) {
            inSoftware.emplace(MesaInSoftware, "1");
        }
        constexpr Uint32 Accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
        const std::string driver = RendererChoice::GlDriver();
        const int index = RendererChoice::DriverIndex(driver);
        if (index < 0 && driver != RendererChoice::PreferredGlDriver) {
            engine::Log::Warning(std::string(RendererChoice::GlDriverVariable) + " names \"" +
                                 driver + "\", which is none of SDL's render drivers: SDL picks");
        } else if (index >= 0) {
            renderer.reset(SDL_CreateRenderer(window.get(), index, Accelerated));
        }
        if (!renderer) {
            renderer.reset(SDL_CreateRenderer(window.get(), -1, Accelerated));
        }
        softwareGl = renderer && RendererChoice::IsSoftwareGl(*renderer);
        if (softwareGl && kind == RendererChoice::Kind::AUTOMATIC) {
            renderer.reset();
            software = true;
        } else if (softwareGl) {
            // A software rasteriser has no display refresh to keep in step with: waiting for
            // one is a sleep of up to a frame in every present, which holds back the frame's
            // pixels and the input behind it. The loop paces its frames itself.
            SDL_RenderSetVSync(renderer.get(), 0);
        }
    }
    if (!renderer) {
        // The window's own surface, not a GL texture standing in for it: GL is what the
        // software renderer is here to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        engine::Log::Error(std::string("The window has no renderer: ") + SDL_GetError());
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto drawing =
        std::make_unique<SdlRenderer>(std::move(renderer), options.assetRoot, options.fonts);
    // Mesa's software rasterisers keep the back buffer's pixels when they present (they copy
    // it out to the window), so there as on the window's surface only the changed region is
    // drawn, straight to the window; a GPU's back buffer keeps nothing, so frames are kept
    // in a texture instead.
    drawing->setKeepsPixels(software || softwareGl);
    drawing->setKeepsTarget(!software && !softwareGl);
    std::unique_ptr<GlRegionPresent> regionPresent =
        softwareGl ? GlRegionPresent::Make(*window) : nullptr;
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(window), std::move(drawing),
                                                    std::move(regionPresent), options.device));
}

SdlWindow::SdlWindow(WindowPtr window, std::unique_ptr<SdlRenderer> renderer,
                     std::unique_ptr<GlRegionPresent> regionPresent, engine::Screen device)
    : m_window(std::move(window)),
      m_renderer(std::move(renderer)),
      m_regionPresent(std::move(regionPresent)),
      m_device(device) {}

SdlWindow::~SdlWindow() {
    // Textures and the renderer belong to the window, which goes before SDL's video.
    m_renderer.reset();
    m_window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(&m_renderer->native(), &info) != 0 || info.name == nullptr) {
        return "unknown";
    }
    return info.name;
}

glm::ivec2 SdlWindow::drawableSize() const {
    return m_renderer->outputSize();
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(m_window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_redraw = true;
}

bool SdlWindow::SaveScreenshot(const engine::DrawList& list, const std::filesystem::path& path) {
    m_renderer->Draw(list);
    const bool saved = m_renderer->SavePng(path);
    // The target now holds the list: presenting keeps the screen and what was saved alike.
    Present();
    return saved;
}

void SdlWindow::UpdateScreen(engine::Engine& engine) {
    const glm::ivec2 drawable = drawableSize();
    glm::ivec2 window{0, 0};
    SDL_GetWindowSize(m_window.get(), &window.x, &window.y);
    if (drawable.x <= 0 || drawable.y <= 0) {
        return;  // minimised: the game keeps the screen it had
    }
    m_translator.setScale(window, drawable);
    if (drawable != m_drawable) {
        m_drawable = drawable;
        engine.setScreen(ScreenFor(m_device, drawable));
        // On a high-density display a finger's small wobble covers more pixels; the drag
        // threshold follows the drawable's pixels per window point.
        if (window.x > 0) {
            engine.eventSystem().setPixelDensity(static_cast<float>(drawable.x) /
                                                 static_cast<float>(window.x));
        }
        m_redraw = true;
    }
}

void SdlWindow::Run(engine::Engine& engine, const FrameHook& hook) {
    m_quit = false;
    m_redraw = true;
    m_drawable = {0, 0};
    UpdateScreen(engine);
    double last = Seconds() - Period(engine.platform().targetFrameRate());
    bool moving = true;  // whether the last frame was one of a run of moving frames
    for (int frame = 0; !m_quit; ++frame) {
        FrameInfo info;
        info.frame = frame;
        const double awake = Seconds();
        WaitForEvents(engine, WakeTime(engine, last, moving));
        // Input within a frame's period of the last drawn frame (a mouse that reports faster
        // than the display refreshes) is gathered until the period is over, then stepped once
        // and drawn in one frame; input after a rest is drawn at once.
        const double period = Period(engine.platform().targetFrameRate());
        const double soonest = m_lastDrawn + period;
        while (!m_quit && !m_redraw && Seconds() < soonest) {
            WaitForEvents(engine, soonest);
        }
        if (m_quit) {
            break;
        }
        UpdateScreen(engine);

        const double now = Seconds();
        info.slept = now - awake;
        // While things move, a stall (a dragged window, a breakpoint) must not jump tweens to
        // their end; after a sleep the whole time slept passes, so timed waits end on time.
        float deltaTime = static_cast<float>(std::max(0.0, now - last));
        if (moving) {
            deltaTime = std::min(deltaTime, MaxDeltaTime);
        }
        last = now;
        engine.Step(deltaTime);
        const double stepped = Seconds();
        const double rasteriseBefore = m_renderer->rasteriseSeconds();
        const bool drawNow = m_redraw || now - m_lastDrawn >= DrawSpacing * period;
        const bool drew = drawNow && engine.Render(*m_renderer, m_redraw);
        const double rendered = Seconds();
        // A redraw asked for before the scene had anything to show waits for a frame that has.
        m_redraw = m_redraw && !drew && !engine.hasDrawn();
        if (drew) {
            info.presentedInPart = Present();
            m_lastDrawn = now;
        }
        info.deltaTime = deltaTime;
        info.drew = drew;
        info.step = stepped - now;
        info.rasterise = m_renderer->rasteriseSeconds() - rasteriseBefore;
        info.build = rendered - stepped - info.rasterise;
        info.present = Seconds() - rendered;
        // After presenting, so that what the hook reports (a UI dump) is on the screen.
        if (hook && !hook(info)) {
            m_quit = true;
        }
        moving = engine.NextFrameTime() <= engine.world().time().time() ||
                 (!drawNow && engine.changedSinceBuilt());
        m_nextFrame = std::max(now, m_lastDrawn) + period;
    }
}

bool SdlWindow::Present() {
    // On the software renderer the window's surface keeps its pixels, and so does the back
    // buffer of a software GL: only what changed is sent to the display.
    if (const auto& region = m_renderer->drawnRegion(); region && m_renderer->software()) {
        SDL_RenderFlush(&m_renderer->native());
        std::array<SDL_Rect, engine::Region::MaxRects> rects{};
        int count = 0;
        for (const glm::ivec4& rect : region->rects()) {
            rects[static_cast<std::size_t>(count++)] = {rect.x, rect.y, rect.z, rect.w};
        }
        if (count > 0 && SDL_UpdateWindowSurfaceRects(m_window.get(), rects.data(), count) == 0) {
            return true;
        }
    } else if (region && m_regionPresent &&
               m_regionPresent->Present(m_renderer->native(), *region)) {
        return true;
    }
    m_renderer->Present();
    return false;
}

double SdlWindow::Period(int targetFrameRate) {
    return 1.0 / (targetFrameRate > 0 ? targetFrameRate : DefaultFrameRate);
}

double SdlWindow::WakeTime(engine::Engine& engine, double lastFrame, bool moving) const {
    if (m_redraw || m_quit) {
        return 0;
    }
    if (moving) {
        return m_nextFrame;
    }
    const double due = engine.NextFrameTime();
    if (due == engine::Activity::Never) {
        return due;
    }
    // Game time runs with the wall clock between frames; a millisecond more, so that the
    // wait is over when the frame runs.
    return lastFrame + (due - engine.world().time().time()) + 0.001;
}

void SdlWindow::WaitForEvents(engine::Engine& engine, double wakeTime) {
    SDL_Event event;
    bool have = SDL_PollEvent(&event) != 0;
    // Nothing pending: sleep in the event wait until input arrives or the frame is due, so
    // that input is answered at once and a still screen costs nothing.
    const double restAt = Seconds() + RestSeconds;
    bool rested = false;
    while (!have) {
        const double now = Seconds();
        if (wakeTime <= now) {
            return;
        }
        if (!rested && now >= restAt) {
            m_renderer->Rest();
            if (m_onRest) {
                m_onRest();
            }
            rested = true;
            // What rest did may have taken a moment: the clock is read again.
            continue;
        }
        const double wait = (rested ? wakeTime : std::min(wakeTime, restAt)) - now;
        const int milliseconds =
            wait > 86400.0 ? -1 : std::max(1, static_cast<int>(std::ceil(wait * 1000.0)));
        have = (milliseconds < 0 ? SDL_WaitEvent(&event)
                                 : SDL_WaitEventTimeout(&event, milliseconds)) != 0;
    }
    do {
        Handle(event, engine);
    } while (!m_quit && SDL_PollEvent(&event) != 0);
}

void SdlWindow::Handle(const SDL_Event& event, engine::Engine& engine) {
    switch (m_translator.Translate(event, engine.input())) {
        case SdlEventTranslator::Action::QUIT:
            m_quit = true;
            break;
        case SdlEventTranslator::Action::TOGGLE_FULLSCREEN:
            setFullscreen(!fullscreen());
            break;
        case SdlEventTranslator::Action::REDRAW:
            m_redraw = true;
            break;
        case SdlEventTranslator::Action::SUSPEND:
            engine.onSuspend().Invoke();
            break;
        case SdlEventTranslator::Action::NONE:
            break;
    }
}

}  // namespace sdl
