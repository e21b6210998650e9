// The game's window and its frame loop. Open makes a resizable high-DPI window shaped like the
// simulated device's screen (scaled down to fit the desktop) and a renderer: SDL's software
// renderer where GL would be a software rasteriser anyway, else an accelerated one (SDL's GLES
// driver unless told otherwise, with vsync on a GPU; see RendererChoice), and the SdlRenderer
// drawing to it. Run then loops until the window closes. While something moves, frames are
// paced at the platform's target frame rate; when nothing does, the loop sleeps in the event
// wait until input arrives or the engine's next wanted frame is due (a timed wait ending), and
// the frame after a sleep is given the whole time slept. Input is handled as it arrives, its
// frame drawn and presented at once; a changed drawable size reaches the engine's screen within
// the same frame; only frames that were drawn are presented. Escape is "back", F11 toggles
// fullscreen. Create one window, after nothing else of SDL's video; it quits SDL's video when
// it goes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backends/sdl/GlRegionPresent.h"
#include "backends/sdl/RendererChoice.h"
#include "backends/sdl/SdlEventTranslator.h"
#include "backends/sdl/SdlPtr.h"
#include "backends/sdl/SdlRenderer.h"
#include "engine/backend/Screen.h"

union SDL_Event;

namespace engine {
class Engine;
}

namespace sdl {

class SdlWindow {
public:
    struct Options {
        // The screen to simulate, in pixels: the window takes its shape, and its safe area is
        // scaled to the window's drawable size axis by axis.
        engine::Screen device;
        bool fullscreen = false;
        std::string title = "Tandora";
        // A PNG the desktop shows for the window (its title bar, task bar and switcher); none
        // when empty or unreadable (logged).
        std::filesystem::path icon;
        // The window's class (X11's WM_CLASS, Wayland's app id), by which the desktop matches
        // the window to its launcher; SDL's default (the program's name) when empty. The
        // environment's SDL_VIDEO_X11_WMCLASS and SDL_VIDEO_WAYLAND_WMCLASS still win.
        std::string windowClass;
        std::filesystem::path assetRoot;
        SdlRenderer::Fonts fonts = SdlRenderer::Fonts::Default();
        RendererChoice::Kind renderer = RendererChoice::Kind::AUTOMATIC;
    };
    struct FrameInfo {
        int frame = 0;
        float deltaTime = 0;
        bool drew = false;
        // Whether only the frame's changed region was sent to the display.
        bool presentedInPart = false;
        // What the frame cost on the wall clock, in seconds: the sleep before it, the engine's
        // step (input, updates, routines, layout), building the draw list (the canvas walk),
        // rasterising it, and presenting.
        double slept = 0;
        double step = 0;
        double build = 0;
        double rasterise = 0;
        double present = 0;
    };
    // Called once per frame after the frame was rendered and presented; returning false ends
    // the loop after this frame.
    using FrameHook = std::function<bool(const FrameInfo&)>;

    // The longest step the game is given, so that a stall (a dragged window, a breakpoint)
    // does not jump tweens to their end.
    static constexpr float MaxDeltaTime = 0.1f;
    // The pace while the game has asked for no frame rate (a target of zero or below).
    static constexpr int DefaultFrameRate = 60;
    // Of a frame's period: the least time between two drawn frames that something other
    // than input (a tween) asked for; they are paced at the period.
    static constexpr double DrawSpacing = 0.75;
    // Seconds of waiting with no frame due before the renderer is told the scene rests (it
    // frees what it keeps for drawing moving frames).
    static constexpr double RestSeconds = 1.0;
    // The smallest window the player can make, in window points: a portrait phone's width, and
    // enough height for every board, which shrinks its layout to fit, to keep its pictures big
    // enough to grab.
    static constexpr glm::ivec2 MinimumSize{360, 360};

    // An empty pointer (and one logged error) when there is no display or no renderer.
    static std::unique_ptr<SdlWindow> Open(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer& renderer() { return *m_renderer; }
    // Called each time the window has waited RestSeconds with no frame due (after the
    // renderer is told), for work that may take a moment but must not delay a frame.
    void OnRest(std::function<void()> rest) { m_onRest = std::move(rest); }
    // SDL's name of the renderer in use ("software", "opengl", ...).
    std::string rendererName() const;
    glm::ivec2 drawableSize() const;
    bool fullscreen() const;
    void setFullscreen(bool fullscreen);

    void Run(engine::Engine& engine, const FrameHook& hook = {});
    // Ends the loop after the frame in progress.
    void Quit() { m_quit = true; }
    // Draws `list` (the engine's latest frame, drawn or not), writes it as a PNG and presents
    // it; call it from the hook.
    bool SaveScreenshot(const engine::DrawList& list, const std::filesystem::path& path);

    // The device's size scaled down, keeping its shape, to fit in `available`; never bigger.
    static glm::ivec2 FitWindowSize(glm::ivec2 device, glm::ivec2 available);
    // The screen for a drawable of `drawable` pixels showing the simulated `device`: the safe
    // area's edges scale with the drawable along each axis, rounded to whole pixels.
    static engine::Screen ScreenFor(const engine::Screen& device, glm::ivec2 drawable);

private:
    SdlWindow(WindowPtr window, std::unique_ptr<SdlRenderer> renderer,
              std::unique_ptr<GlRegionPresent> regionPresent, engine::Screen device);
    void UpdateScreen(engine::Engine& engine);
    static double Period(int targetFrameRate);
    // Whether only the drawn region was sent to the display.
    bool Present();
    // When the next frame is due on the wall clock: at once, the next paced frame while things
    // move, the engine's next wanted frame otherwise (infinity: only input wakes).
    double WakeTime(engine::Engine& engine, double lastFrame, bool moving) const;
    // Sleeps until an event arrives or `wakeTime`, then handles every pending event.
    void WaitForEvents(engine::Engine& engine, double wakeTime);
    void Handle(const SDL_Event& event, engine::Engine& engine);

    WindowPtr m_window;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::function<void()> m_onRest;
    // Where a GL back buffer keeps its pixels: sends a partly redrawn frame's region alone.
    std::unique_ptr<GlRegionPresent> m_regionPresent;
    engine::Screen m_device;
    SdlEventTranslator m_translator;
    glm::ivec2 m_drawable{0, 0};
    bool m_quit = false;
    bool m_redraw = true;
    double m_nextFrame = 0;
    double m_lastDrawn = -1;
};

}  // namespace sdl
