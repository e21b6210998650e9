// What the engine needs of the machine it runs on besides drawing and sound: opening a link in
// the user's browser or mail program, and the frame rate to pace frames at.
#pragma once

#include <string>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;

    // Hands the link to the system; returns false (and logs) when it could not.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int targetFrameRate() const = 0;
};

}  // namespace engine
