// A sound asset, named by its file in the game's content (for example "sounds/accept.wav").
// The audio device loads a clip on first use and keeps it.
#pragma once

#include <string>

namespace engine {

struct AudioClip {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

}  // namespace engine
