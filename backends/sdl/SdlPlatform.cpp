/*
 * Passes links to SDL, logging its reason on failure, and joins two random draws into one seed.
 */
#include "backends/sdl/SdlPlatform.h"

#include <SDL.h>

#include <random>

#include "engine/core/Log.h"

namespace sdl {

bool SdlPlatform::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Error("Cannot open the link " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::uint64_t SdlPlatform::RandomSeed() {
    std::random_device entropy;
    // One draw fills the upper 32 bits, the other the lower.
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

}  // namespace sdl
