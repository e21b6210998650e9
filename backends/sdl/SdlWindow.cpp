#include "backends/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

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
    if (!options.windowClass.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(std::string("No window can be opened: ") + SDL_GetError() +
                           " (run with --headless where there is no display)");
        return nullptr;
    }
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
    SDL_SetWindowMinimumSize(window.get(), MinimumSize.x, MinimumSize.y);
    if (!options.icon.empty()) {
        SurfacePtr icon(IMG_Load(options.icon.string().c_str()));
        if (icon) {
            SDL_SetWindowIcon(window.get(), icon.get());
        } else {
            engine::Log::Warning("The window has no icon: " + options.icon.string() + ": " +
                                 IMG_GetError());
        }
    }
    RendererPtr renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer) {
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
    return std::unique_ptr<SdlWindow>(
        new SdlWindow(std::move(window), std::move(drawing), options.device));
}

SdlWindow::SdlWindow(WindowPtr window, std::unique_ptr<SdlRenderer> renderer, engine::Screen device)
    : m_window(std::move(window)), m_renderer(std::move(renderer)), m_device(device) {}

SdlWindow::~SdlWindow() {
    // Textures and the renderer belong to the window, which goes before SDL's video.
    m_renderer.reset();
    m_window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
    m_present = true;
    return m_renderer->SavePng(path);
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
    const int rate = engine.platform().targetFrameRate();
    double last = Seconds() - 1.0 / (rate > 0 ? rate : DefaultFrameRate);
    m_nextFrame = Seconds();
    for (int frame = 0; !m_quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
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
                case SdlEventTranslator::Action::NONE:
                    break;
            }
        }
        if (m_quit) {
            break;
        }
        UpdateScreen(engine);

        const double now = Seconds();
        const float deltaTime = std::clamp(static_cast<float>(now - last), 0.0f, MaxDeltaTime);
        last = now;
        engine.Step(deltaTime);
        const bool drew = engine.Render(*m_renderer, m_redraw);
        m_redraw = false;
        m_present = m_present || drew;
        if (m_present) {
            SDL_RenderPresent(&m_renderer->native());
            m_present = false;
        }
        // After the present, so that what the hook reports (the UI view) is on screen.
        if (hook && !hook(FrameInfo{frame, deltaTime, drew})) {
            m_quit = true;
        }
        Pace(engine.platform().targetFrameRate());
    }
}

void SdlWindow::Pace(int targetFrameRate) {
    const double period = 1.0 / (targetFrameRate > 0 ? targetFrameRate : DefaultFrameRate);
    m_nextFrame += period;
    const double now = Seconds();
    if (now > m_nextFrame + period) {
        m_nextFrame = now;  // late (a stall, a slow frame): start afresh instead of racing
        return;
    }
    // Presenting with vsync may already have waited; what is left of the frame is slept.
    const double wait = m_nextFrame - now;
    if (wait > 0.001) {
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

}  // namespace sdl
