/*
 * Maps each kind of SDL object to its library's release call; unique_ptr skips the call for null.
 */
#include "backends/sdl/SdlPtr.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "backends/sdl/DriverCall.h"

namespace sdl {

void SdlDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}
void SdlDeleter::operator()(SDL_Renderer* renderer) const {
    // This also frees the renderer's remaining textures, so their handles must be gone first.
    SDL_DestroyRenderer(renderer);
}
void SdlDeleter::operator()(SDL_Texture* texture) const {
    DriverCall::Run(SDL_DestroyTexture, texture);
}
void SdlDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}
void SdlDeleter::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

}  // namespace sdl
