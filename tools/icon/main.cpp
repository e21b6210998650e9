// tandora_icon SVG DIR SIDE...: writes the game's icon, the vector picture SVG, as DIR/SIDE.png
// for each SIDE in pixels. The build runs it for the desktop's icon theme and the window's icon.
#include <cstdio>
#include <filesystem>
#include <string>

#include "backends/sdl/IconExport.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: tandora_icon SVG DIR SIDE...\n");
        return 2;
    }
    const std::filesystem::path svg = argv[1];
    const std::filesystem::path dir = argv[2];
    std::error_code code;
    std::filesystem::create_directories(dir, code);
    for (int i = 3; i < argc; ++i) {
        const std::string text = argv[i];
        int side = 0;
        try {
            side = std::stoi(text);
        } catch (const std::exception&) {
        }
        if (side < 1 || side > 4096 || std::to_string(side) != text) {
            std::fprintf(stderr, "tandora_icon: SIDE: expected pixels from 1 to 4096, not '%s'\n",
                         text.c_str());
            return 2;
        }
        std::string error;
        if (!sdl::WriteIconPng(svg, side, dir / (text + ".png"), error)) {
            std::fprintf(stderr, "tandora_icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
