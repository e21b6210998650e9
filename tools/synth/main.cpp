// Writes the game's sounds; the build runs it, see CommandLine.h.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/synth/CommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return static_cast<int>(synth::RunCommandLine(arguments, std::cout, std::cerr));
}
