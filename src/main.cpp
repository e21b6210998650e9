// Tandora's entry point: reads the command line, then runs the game. Until the window arrives
// the game runs headless for the frames asked for.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/headless/RecordingAudioDevice.h"
#include "backends/sdl/SdlPaths.h"
#include "scenes/Game.h"

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string message;
    switch (
        LaunchOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, message)) {
        case LaunchOptions::Outcome::EXIT_OK:
            std::printf("%s\n", message.c_str());
            return 0;
        case LaunchOptions::Outcome::EXIT_USAGE:
            std::fprintf(stderr, "%s\n", message.c_str());
            return 2;
        case LaunchOptions::Outcome::RUN:
            break;
    }
    const std::filesystem::path data =
        options.dataDirectory.empty() ? sdl::PreferencePath() : options.dataDirectory;
    if (data.empty()) {
        return 1;
    }
    headless::HeadlessPlatform platform;
    headless::RecordingAudioDevice audio;
    Game game(platform, audio, data, GameContent::Default());
    game.engine().setScreen(options.screen);
    for (int i = 0; i < options.frames; ++i) {
        game.Step(1.0f / 60.0f);
    }
    std::printf("Ran %d frames headless; open scene: %s\n", options.frames,
                game.engine().scenes().activeSceneName().c_str());
    return 0;
}
