// Tandora's entry point: reads the command line, then runs the game. Until the window arrives
// the game runs headless for the frames asked for.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "backends/headless/RecordingAudioDevice.h"
#include "backends/sdl/SdlPaths.h"
#include "scenes/Game.h"

int main(int argc, char** argv) {
    CLI::App app{"Tandora: drag each picture onto its own shadow.", "tandora"};
    std::string dataDir;
    int frames = 600;
    bool headless = false;
    app.add_option("--data-dir", dataDir, "Folder for the saved progress (prefs.json)");
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Frames of 1/60 s to run headless")
        ->check(CLI::PositiveNumber);
    app.set_version_flag("--version", std::string("tandora ") + TANDORA_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tandora: %s (see --help)\n", e.what());
        return 2;
    }

    const std::filesystem::path data =
        dataDir.empty() ? sdl::PreferencePath() : std::filesystem::path(dataDir);
    if (data.empty()) {
        return 1;
    }
    std::printf("Tandora %s runs headless for now: %d frames, progress in %s\n", TANDORA_VERSION,
                frames, data.string().c_str());
    headless::HeadlessPlatform platform;
    headless::RecordingAudioDevice audio;
    Game game(platform, audio, data, GameContent::Default());
    for (int i = 0; i < frames; ++i) {
        game.Step(1.0f / 60.0f);
    }
    std::printf("Ran %d frames; open screen: %s\n", frames,
                game.engine().scenes().activeSceneName().c_str());
    return 0;
}
