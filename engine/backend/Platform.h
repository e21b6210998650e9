// What the engine needs of the machine it runs on besides drawing and sound: opening a link in
// the user's browser or mail program, the frame rate to pace frames at, and the seed of the
// run's chance (fixed on a scripted run, so that it repeats; new on every real one).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;

    // Hands the link to the system; returns false (and logs) when it could not.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int targetFrameRate() const = 0;
    virtual std::uint64_t RandomSeed() = 0;
};

}  // namespace engine
