// The platform services of a desktop or phone run: links open in the system's browser or mail
// program through SDL (never through a shell), and the target frame rate is kept for the
// window's frame loop to pace frames at; the seed of chance comes from the system's entropy.
#pragma once

#include <string>

#include "engine/backend/Platform.h"

namespace sdl {

class SdlPlatform : public engine::Platform {
public:
    bool OpenUrl(const std::string& url) override;
    void SetTargetFrameRate(int framesPerSecond) override { m_targetFrameRate = framesPerSecond; }
    // As set; zero or below means "the platform's default", which the window takes as 60.
    int targetFrameRate() const override { return m_targetFrameRate; }
    std::uint64_t RandomSeed() override;

private:
    int m_targetFrameRate = -1;
};

}  // namespace sdl
