#include "backends/sdl/SdlEventPump.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#endif

namespace sdl {

SdlEventPump::SdlEventPump(SDL_Window& window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(&window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display != nullptr) {
        m_display = info.info.x11.display;
        m_socket = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

void SdlEventPump::Pump() {
    SDL_PumpEvents();
}

bool SdlEventPump::Next(SDL_Event& event) {
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool SdlEventPump::DisplayHoldsEvents() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    return m_display != nullptr && QLength(m_display) > 0;
#else
    return false;
#endif
}

namespace {

// Beyond a day is no limit (-1); otherwise whole milliseconds, rounded up so that the wait is
// over when the caller looks at the clock.
int Milliseconds(double seconds) {
    return seconds > 86400.0 ? -1 : std::max(0, static_cast<int>(std::ceil(seconds * 1000.0)));
}

}  // namespace

bool SdlEventPump::Sleep(double seconds) {
    const int milliseconds = Milliseconds(seconds);
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || DisplayHoldsEvents()) {
        return true;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (m_socket >= 0) {
        pollfd socket{m_socket, POLLIN, 0};
        const int ready = poll(&socket, 1, milliseconds);
        // A signal handled by SDL (the system asking the game to end) becomes its quit event
        // at the next pump.
        return ready > 0 || (ready < 0 && errno == EINTR);
    }
#endif
    return SDL_WaitEventTimeout(nullptr, milliseconds) != 0;
}

void SdlEventPump::Pause(double seconds) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Not SDL_Delay, which sleeps on through a signal.
    poll(nullptr, 0, Milliseconds(seconds));
#else
    SDL_Delay(static_cast<Uint32>(std::max(0, Milliseconds(seconds))));
#endif
}

}  // namespace sdl
