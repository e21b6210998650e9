// Which of SDL's renderers the window draws with. On a machine whose GL is a software
// rasteriser (Mesa's llvmpipe, softpipe or swrast: no GPU, a virtual display), SDL's own
// software renderer starts faster and needs a third of the memory, so AUTOMATIC picks it
// there: at once when the system shows no GPU device or Mesa is told to rasterise in software,
// else after asking the GL renderer it made for its name. The command line's --renderer and
// the TANDORA_RENDERER environment variable ("accelerated", "software" or "auto") override the
// choice, the command line first.
#pragma once

#include <optional>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace sdl {

class RendererChoice {
public:
    enum class Kind { AUTOMATIC, ACCELERATED, SOFTWARE };

    static constexpr const char* EnvironmentVariable = "TANDORA_RENDERER";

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
};

}  // namespace sdl
