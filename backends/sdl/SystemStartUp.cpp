#include "backends/sdl/SystemStartUp.h"

#include "backends/sdl/SvgLibrary.h"

namespace sdl {

SystemStartUp::SystemStartUp(std::filesystem::path assetRoot) {
    std::promise<std::unique_ptr<SdlAudioDevice>> audio;
    m_audio = audio.get_future();
    m_thread = std::thread([assetRoot = std::move(assetRoot), audio = std::move(audio)]() mutable {
        audio.set_value(std::make_unique<SdlAudioDevice>(assetRoot));
        SvgLibrary::Get();
    });
}

SystemStartUp::~SystemStartUp() {
    m_thread.join();
}

std::unique_ptr<SdlAudioDevice> SystemStartUp::TakeAudio() {
    return m_audio.valid() ? m_audio.get() : nullptr;
}

}  // namespace sdl
