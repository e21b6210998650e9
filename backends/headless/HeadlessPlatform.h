// The platform services of a run without a display: links are recorded instead of opened, the
// target frame rate is only remembered (the caller steps the frames) and the seed of chance is
// fixed (settable), so every scripted run repeats.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/Platform.h"

namespace headless {

class HeadlessPlatform : public engine::Platform {
public:
    bool OpenUrl(const std::string& url) override {
        m_openedUrls.push_back(url);
        return true;
    }
    void SetTargetFrameRate(int framesPerSecond) override { m_targetFrameRate = framesPerSecond; }
    int targetFrameRate() const override { return m_targetFrameRate; }
    std::uint64_t RandomSeed() override { return m_seed; }
    void setRandomSeed(std::uint64_t seed) { m_seed = seed; }

    const std::vector<std::string>& openedUrls() const { return m_openedUrls; }

private:
    std::vector<std::string> m_openedUrls;
    int m_targetFrameRate = -1;
    std::uint64_t m_seed = 1;
};

}  // namespace headless
