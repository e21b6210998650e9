// Which of SDL's renderers the window draws with. On a machine whose GL is a software
// rasteriser (Mesa's llvmpipe, softpipe or swrast: no GPU, a virtual display), SDL's own
// software renderer starts faster and needs a third of the memory, so AUTOMATIC picks it
// there: at once when the system shows no GPU device or Mesa is told to rasterise in software,
// else after asking the GL renderer it made for its name. The command line's --renderer and
// the TANDORA_RENDERER environment variable ("accelerated", "software" or "auto") override the
// choice, the command line first.
//
// The GL path draws with SDL's "opengles2" render driver: SDL's "opengl" one compiles every
// shader program it has when it is made, the GLES one each as it is first used, and a software
// rasteriser (llvmpipe) compiles a program and every state it draws with on the processor. The
// TANDORA_GL_DRIVER environment variable names another of SDL's drivers ("opengl"); where the
// one named is missing or cannot be made, SDL picks in its own order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace sdl {

class RendererChoice {
public:
    enum class Kind { AUTOMATIC, ACCELERATED, SOFTWARE };

    static constexpr const char* EnvironmentVariable = "TANDORA_RENDERER";
    static constexpr const char* GlDriverVariable = "TANDORA_GL_DRIVER";
    static constexpr const char* PreferredGlDriver = "opengles2";

    // "auto", "accelerated" or "software"; nothing for another word.
    static std::optional<Kind> Parse(std::string_view name);
    // The command line's choice, unless it is AUTOMATIC and the environment names another.
    static Kind Resolve(Kind asked);
    // Whether a window opened with the command line's choice `asked` creates a GL renderer
    // (AUTOMATIC may still put it away for the software one once GL names itself).
    static bool AsksForGl(Kind asked);
    // Whether the GL this process would get is a software rasteriser, decided without
    // starting GL: no GPU device node, or Mesa told to rasterise in software. False when
    // only GL itself can tell.
    static bool GlIsSoftwareWithoutAsking();
    // Whether a renderer's GL names a software rasteriser (false for a renderer without GL).
    static bool IsSoftwareGl(SDL_Renderer& renderer);
    static bool IsSoftwareRasteriserName(std::string_view glRenderer);

    // The name of SDL's render driver the GL path asks for: TANDORA_GL_DRIVER's, else
    // PreferredGlDriver.
    static std::string GlDriver();
    // SDL's index of its render driver called `name` (-1 for a name SDL has no driver by).
    static int DriverIndex(std::string_view name);
};

}  // namespace sdl
