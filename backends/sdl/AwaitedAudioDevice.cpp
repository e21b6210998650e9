/*
 * Takes the device from the start-up on first use and keeps it for later calls.
 */
#include "backends/sdl/AwaitedAudioDevice.h"

namespace sdl {

SdlAudioDevice& AwaitedAudioDevice::device() const {
    if (m_device == nullptr) {
        m_device = m_startUp.TakeAudio();
    }
    return *m_device;
}

}  // namespace sdl
