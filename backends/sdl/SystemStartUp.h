// What a window's run needs from the system beyond the window, opened on a thread of its own
// while the main thread reads the game's content: the sound device (the sound server's
// connection, or ALSA's configuration, tried in turn) and then the SVG library (about twenty
// shared libraries). Neither needs the content, and the content needs neither, so the first
// frame no longer waits for them one after the other. The two are opened in this order on the
// one thread because both wait for the dynamic loader, which does one thing at a time.
//
// The main thread calls nothing of SDL until TakeAudio has returned: SDL's subsystems are
// started by one thread at a time. The SVG library may still be loading then; the first picture
// waits for it (SvgLibrary::Get). Destroying waits for the thread.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <future>
#include <memory>

#include "backends/sdl/SdlAudioDevice.h"

namespace sdl {

class SystemStartUp {
public:
    explicit SystemStartUp(std::filesystem::path assetRoot);
    ~SystemStartUp();
    SystemStartUp(const SystemStartUp&) = delete;
    SystemStartUp& operator=(const SystemStartUp&) = delete;

    // The sound device, once it is open (or known to be silent); only the first call has it.
    std::unique_ptr<SdlAudioDevice> TakeAudio();

private:
    // The thread's work; on the main thread when no thread can be made.
    static int Open(void* startUp);

    std::filesystem::path m_assetRoot;
    std::promise<std::unique_ptr<SdlAudioDevice>> m_opened;
    std::future<std::unique_ptr<SdlAudioDevice>> m_audio;
    // SDL's own: SDL keeps per-thread state (its error text) that it frees only when a thread
    // of its own ends.
    SDL_Thread* m_thread = nullptr;
};

}  // namespace sdl
