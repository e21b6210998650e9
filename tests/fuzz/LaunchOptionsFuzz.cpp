// libFuzzer target: any bytes as a command line (arguments split at NUL bytes), parsed as at
// start-up. Parsing must never crash or throw; a refused command line is one short line, and an
// accepted one asks only for what the game can run.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/LaunchOptions.h"

// Splits the input into arguments, parses them once and checks what the returned outcome promises.
// Nothing here catches exceptions, so one that escapes the parser ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // The <= lets a start equal to the size yield one last empty argument, so empty input gives
    // one empty argument. For "a\0b", size 3, the pieces are [0,1) and [2,3), then start is 4 and
    // the loop ends. Bytes after the 64th argument are dropped.
    while (start <= bytes.size() && arguments.size() < 64) {
        // Without another NUL, find returns npos, which min turns into the end of the input.
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    LaunchOptions options;
    std::string message;
    switch (LaunchOptions::Parse(arguments, options, message)) {
        case LaunchOptions::Outcome::EXIT_USAGE:
            if (message.find('\n') != std::string::npos || message.size() > 200) {
                fuzz::Broken("a refused command line is one short line");
            }
            break;
        case LaunchOptions::Outcome::RUN: {
            const engine::Screen& screen = options.screen;
            // The side limits bind only when a device was given, and a screen equal to a named
            // device passes whatever its sides.
            const bool deviceOrSize = !options.deviceGiven ||
                                      (screen.width >= LaunchOptions::MinScreenSide &&
                                       screen.width <= LaunchOptions::MaxScreenSide &&
                                       screen.height >= LaunchOptions::MinScreenSide &&
                                       screen.height <= LaunchOptions::MaxScreenSide) ||
                                      LaunchOptions::DeviceScreen("phone") == screen ||
                                      LaunchOptions::DeviceScreen("tablet") == screen ||
                                      LaunchOptions::DeviceScreen("wide") == screen;
            const engine::Rect& safe = screen.safeArea;
            // The safe area must have a positive size and may touch the screen's edges but not
            // cross them.
            if (!deviceOrSize || safe.x < 0 || safe.y < 0 || safe.width <= 0 || safe.height <= 0 ||
                safe.xMax() > static_cast<float>(screen.width) ||
                safe.yMax() > static_cast<float>(screen.height) || options.frames < 1 ||
                options.frames > 10000000 || options.level < -1 ||
                options.dataDirectory.string().rfind("--", 0) == 0) {
                fuzz::Broken("an accepted command line asks only for what the game can run");
            }
            break;
        }
        // This outcome promises nothing about the options or the message, so neither is checked.
        case LaunchOptions::Outcome::EXIT_OK:
            break;
    }
    return 0;
}
