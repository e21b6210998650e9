#include "backends/sdl/SystemStartUp.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

#include "backends/sdl/SvgLibrary.h"

namespace sdl {

SystemStartUp::SystemStartUp(std::filesystem::path assetRoot, bool loadGl)
    : m_assetRoot(std::move(assetRoot)), m_loadGl(loadGl), m_audio(m_opened.get_future()) {
    m_thread = SDL_CreateThread(&SystemStartUp::Open, "start-up", this);
    if (m_thread == nullptr) {
        Open(this);
    }
}

SystemStartUp::~SystemStartUp() {
    if (m_thread != nullptr) {
        SDL_WaitThread(m_thread, nullptr);
    }
}

int SystemStartUp::Open(void* startUp) {
    auto& self = *static_cast<SystemStartUp*>(startUp);
    self.m_opened.set_value(std::make_unique<SdlAudioDevice>(self.m_assetRoot));
    if (self.m_loadGl) {
        LoadGl();
    }
    SvgLibrary::Get();
    return 0;
}

void SystemStartUp::LoadGl() {
#if defined(__linux__) && !defined(__ANDROID__)
    // The flags SDL opens them with, so that its own opening finds them as they are.
    constexpr int Flags = RTLD_NOW | RTLD_LOCAL;
    dlopen("libGL.so.1", Flags);
    void* mesa = dlopen("libGLX_mesa.so.0", Flags);
    // Mesa's drivers sit in its folder of drivers beside its GLX library, every GPU's and the
    // software rasteriser's one file under several names; a folder named for Mesa to look in
    // instead is left to Mesa.
    char folder[PATH_MAX] = {};
    if (mesa == nullptr || std::getenv("LIBGL_DRIVERS_PATH") != nullptr ||
        dlinfo(mesa, RTLD_DI_ORIGIN, folder) != 0) {
        return;
    }
    dlopen((std::filesystem::path(folder) / "dri" / "swrast_dri.so").c_str(), Flags);
#endif
}

std::unique_ptr<SdlAudioDevice> SystemStartUp::TakeAudio() {
    return m_audio.valid() ? m_audio.get() : nullptr;
}

}  // namespace sdl
