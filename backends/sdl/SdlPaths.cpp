/*
 * Asks SDL for each folder and copies the answer into a path before SDL_free, because the caller
 * owns the returned string.
 */
#include "backends/sdl/SdlPaths.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace sdl {

std::filesystem::path PreferencePath() {
    char* path = SDL_GetPrefPath("Tandora", "tandora");
    if (path == nullptr) {
        engine::Log::Error(std::string("No per-user folder for saved progress: ") + SDL_GetError() +
                           "; pass --data-dir DIR");
        return {};
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

std::filesystem::path BasePath() {
    char* path = SDL_GetBasePath();
    if (path == nullptr) {
        // The working directory stands in when SDL has no answer; unlike in PreferencePath,
        // nothing is logged.
        return std::filesystem::current_path();
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace sdl
