// How an error line repeats text that came from outside (a file's value, a typed option):
// enough to recognise it, never a screenful, and on one line whatever the text holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace engine {

// At most `maxShown` bytes, ending in "..." when cut; control characters become '?'.
inline std::string OneLine(std::string text, std::size_t maxShown) {
    if (text.size() > maxShown) {
        text = text.substr(0, maxShown - 3) + "...";
    }
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c >= 0 && c < ' '; }, '?');
    return text;
}

}  // namespace engine
