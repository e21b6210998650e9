#include "backends/sdl/SystemStartUp.h"

#include "backends/sdl/SvgLibrary.h"

namespace sdl {

SystemStartUp::SystemStartUp(std::filesystem::path assetRoot)
    : m_assetRoot(std::move(assetRoot)), m_audio(m_opened.get_future()) {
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
    SvgLibrary::Get();
    return 0;
}

std::unique_ptr<SdlAudioDevice> SystemStartUp::TakeAudio() {
    return m_audio.valid() ? m_audio.get() : nullptr;
}

}  // namespace sdl
