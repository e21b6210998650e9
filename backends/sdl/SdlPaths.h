// Where the game keeps its files on this machine, as SDL knows it for the platform.
#pragma once

#include <filesystem>

namespace sdl {

// The per-user folder for the game's saved progress; empty (and logged) when SDL has none.
std::filesystem::path PreferencePath();
// The folder of the running program, where the build puts the game's assets beside it.
std::filesystem::path BasePath();

}  // namespace sdl
