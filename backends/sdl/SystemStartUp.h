// What a window's run needs from the system beyond the window, opened on a thread of its own
// while the main thread reads the game's content: the sound device (the sound server's
// connection, or ALSA's configuration, tried in turn), then the GL libraries when the window
// will ask for GL. None needs the content, and the content needs none, so the first frame no
// longer waits for them one after the other. They are opened in this order on the one thread
// because both wait for the dynamic loader, which does one thing at a time. The SVG library is
// not among them: the game paints its own pictures, and a picture that needs the library opens
// it (SvgPicture).
//
// The GL libraries are the ones SDL's GL renderer opens (GL's dispatch library, Mesa's GLX
// and Mesa's driver, with LLVM beneath it on a machine without a GPU): loading and linking
// them is about a third of the renderer's start, and once they are loaded SDL finds them so.
// They stay loaded for the process's life, as the renderer keeps them; the software path never
// loads them.
//
// The main thread calls nothing of SDL until TakeAudio has returned: SDL's subsystems are
// started by one thread at a time. The GL libraries may still be loading then; the renderer's
// start waits for them (the dynamic loader).
// Destroying waits for the thread.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <future>
#include <memory>

#include "backends/sdl/SdlAudioDevice.h"

namespace sdl {

class SystemStartUp {
public:
    // `loadGl`: whether the window will create a GL renderer (RendererChoice::AsksForGl).
    SystemStartUp(std::filesystem::path assetRoot, bool loadGl);
    ~SystemStartUp();
    SystemStartUp(const SystemStartUp&) = delete;
    SystemStartUp& operator=(const SystemStartUp&) = delete;

    // The sound device, once it is open (or known to be silent); only the first call has it.
    std::unique_ptr<SdlAudioDevice> TakeAudio();

    // Gives back the memory of the pages of code and read-only data that every loaded object
    // has touched so far (where the system lets it): called once the first screen shows, what
    // only starting up ran goes, and what the frames use comes back as they run.
    static void ForgetStartUpPages();

private:
    // The thread's work; on the main thread when no thread can be made.
    static int Open(void* startUp);
    // Loads the GL libraries SDL's GL renderer would; those not found are left to SDL.
    static void LoadGl();
    // How many shared objects the process has loaded (0 where that cannot be known).
    static int LoadedObjects();
    // Gives back the memory of the code pages the loading of the objects after the first
    // `loadedBefore` touched (where the system lets it).
    static void ForgetCodeTouchedWhileLoading(int loadedBefore);
    // The pages of code and read-only data of the objects after the first `loadedBefore`.
    static void ForgetReadOnlyPages(int loadedBefore);

    std::filesystem::path m_assetRoot;
    bool m_loadGl = false;
    std::promise<std::unique_ptr<SdlAudioDevice>> m_opened;
    std::future<std::unique_ptr<SdlAudioDevice>> m_audio;
    // SDL's own: SDL keeps per-thread state (its error text) that it frees only when a thread
    // of its own ends.
    SDL_Thread* m_thread = nullptr;
};

}  // namespace sdl
