// Writes a vector picture as square PNG icons, for the desktop's icon theme and the window's
// icon: the build's icon tool calls it once per size. The picture is scaled to fill the square
// along its longer side and centred along the other, keeping its shape.
#pragma once

#include <filesystem>
#include <string>

namespace sdl {

// False, with `error` naming the file and the reason, when the SVG cannot be read or drawn or
// the PNG cannot be written.
bool WriteIconPng(const std::filesystem::path& svg, int side, const std::filesystem::path& png,
                  std::string& error);

}  // namespace sdl
