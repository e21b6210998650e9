/*
 * Settles which renderer is wanted from the caller's choice, the environment and signs of a GPU.
 * Before a window exists, AsksForGl resolves the choice and, if it is still automatic, looks for
 * hints that GL would run in software. Once a renderer is made, IsSoftwareGl can ask GL itself.
 * Both ways share one list of rasteriser names, and no result is kept between calls.
 */
#include "backends/sdl/RendererChoice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace sdl {

std::optional<RendererChoice::Kind> RendererChoice::Parse(std::string_view name) {
    if (name == "auto") {
        return Kind::AUTOMATIC;
    }
    if (name == "accelerated" || name == "gl") {
        return Kind::ACCELERATED;
    }
    if (name == "software") {
        return Kind::SOFTWARE;
    }
    return std::nullopt;
}

// An explicit choice returns before the environment is read. An unknown word in the variable is
// ignored, which leaves AUTOMATIC.
RendererChoice::Kind RendererChoice::Resolve(Kind asked) {
    if (asked != Kind::AUTOMATIC) {
        return asked;
    }
    const char* environment = std::getenv(EnvironmentVariable);
    if (environment != nullptr) {
        if (const auto kind = Parse(environment)) {
            return *kind;
        }
    }
    return Kind::AUTOMATIC;
}

bool RendererChoice::AsksForGl(Kind asked) {
    const Kind kind = Resolve(asked);
    return kind == Kind::ACCELERATED || (kind == Kind::AUTOMATIC && !GlIsSoftwareWithoutAsking());
}

bool RendererChoice::GlIsSoftwareWithoutAsking() {
    // Unset, empty, "0" and "false" do not count as a request for software; another value, such as
    // "1", does.
    const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (always != nullptr && *always != '\0' && std::string_view(always) != "0" &&
        std::string_view(always) != "false") {
        return true;
    }
    if (const char* gallium = std::getenv("GALLIUM_DRIVER");
        gallium != nullptr && IsSoftwareRasteriserName(gallium)) {
        return true;
    }
    // Mesa drives a GPU through a device node of the kernel's DRM; without one, GL is Mesa's
    // software rasteriser.
    std::error_code error;
    // With the error code given, a missing directory yields an empty loop instead of an exception.
    // "renderD128" or "card0" counts as a GPU; other entries are passed over.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
            return false;
        }
    }
#if defined(__linux__) && !defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

bool RendererChoice::IsSoftwareRasteriserName(std::string_view glRenderer) {
    // The match is a case-sensitive search within the text, since GL's renderer string usually
    // carries more than the bare name.
    for (const std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// An empty variable counts as unset. The name is not checked here; DriverIndex tells whether SDL
// has it.
std::string RendererChoice::GlDriver() {
    const char* named = std::getenv(GlDriverVariable);
    return named != nullptr && *named != '\0' ? named : PreferredGlDriver;
}

int RendererChoice::DriverIndex(std::string_view name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int index = 0; index < count; ++index) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(index, &info) == 0 && info.name != nullptr &&
            name == info.name) {
            return index;
        }
    }
    return -1;
}

bool RendererChoice::IsSoftwareGl(SDL_Renderer& renderer) {
    SDL_RendererInfo info{};
    // The search covers "opengl" and "opengles2" alike; other renderers return before GL is
    // touched.
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).find("opengl") == std::string_view::npos) {
        return false;
    }
    // The renderer's context is current on this thread once it is made.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    const GLubyte* name = getString(GL_RENDERER);
    return name != nullptr && IsSoftwareRasteriserName(reinterpret_cast<const char*>(name));
}

}  // namespace sdl
