// The sound device a window's game is made with before the device is open: the start-up thread
// opens it beside the GL renderer's start (SystemStartUp), after the game is made and the window
// has checked the command line against it. Every call waits for the device on first use (the
// window takes it as soon as its renderer is made, so the frames never wait) and then goes to
// it. Lives as long as the game; main thread only.
#pragma once

#include <memory>

#include "backends/sdl/SdlAudioDevice.h"
#include "backends/sdl/SystemStartUp.h"
#include "engine/backend/AudioDevice.h"

namespace sdl {

class AwaitedAudioDevice : public engine::AudioDevice {
public:
    explicit AwaitedAudioDevice(SystemStartUp& startUp) : m_startUp(startUp) {}
    AwaitedAudioDevice(const AwaitedAudioDevice&) = delete;
    AwaitedAudioDevice& operator=(const AwaitedAudioDevice&) = delete;

    // Waits until the start-up has opened it, the first time.
    SdlAudioDevice& device() const;

    Voice CreateVoice() override { return device().CreateVoice(); }
    void DestroyVoice(Voice voice) override { device().DestroyVoice(voice); }
    void Play(Voice voice, const engine::AudioClip& clip, bool loop) override {
        device().Play(voice, clip, loop);
    }
    void Stop(Voice voice) override { device().Stop(voice); }
    void PlayOneShot(Voice voice, const engine::AudioClip& clip) override {
        device().PlayOneShot(voice, clip);
    }
    void SetVolume(Voice voice, float volume) override { device().SetVolume(voice, volume); }
    bool IsPlaying(Voice voice) const override { return device().IsPlaying(voice); }

private:
    SystemStartUp& m_startUp;
    mutable std::unique_ptr<SdlAudioDevice> m_device;
};

}  // namespace sdl
