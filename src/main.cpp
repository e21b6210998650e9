// Tandora's entry point: reads the command line, loads the content and runs the game in a
// window, or headless for a number of frames (saving the last one as a picture).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <thread>
#include "app/AutoPlayer.h"
#include "app/LaunchOptions.h"
#include "app/UiDump.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/headless/HeadlessRenderer.h"
#include "backends/headless/RecordingAudioDevice.h"
#include "backends/sdl/RunStats.h"
#include "backends/sdl/SdlAudioDevice.h"
#include "backends/sdl/SdlPaths.h"
#include "backends/sdl/SdlPlatform.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/SystemStartUp.h"
#include "scenes/Game.h"
#include "stats/AllocationCount.h"

namespace {

// The game's data folder: assets/ beside the program in a build tree, else share/tandora where
// `cmake --install` put it, found from the program's own folder so that an installed tree works
// wherever its prefix is (and is moved). With neither complete, the one that exists, whose
// missing file the content loader then names.
std::filesystem::path DataFolder() {
    const std::filesystem::path program = sdl::BasePath();
    const std::filesystem::path beside = program / "assets";
    const std::filesystem::path installed = (program / TANDORA_INSTALLED_DATA).lexically_normal();
    if (std::filesystem::is_directory(beside / "content")) {
        return beside;
    }
    if (std::filesystem::is_directory(installed / "content")) {
        return installed;
    }
    return std::filesystem::exists(beside) ? beside : installed;
}

// The extras the command line may add to every frame.
struct FrameExtras {
    std::unique_ptr<AutoPlayer> autoPlayer;
    std::unique_ptr<UiDump> uiDump;

    void Before(Game& game) {
        if (autoPlayer) {
            autoPlayer->Update(game);
        }
    }
    void After(Game& game) {
        if (uiDump) {
            uiDump->Update(game);
        }
    }
    // A file the run was asked to keep could not be written (and was logged).
    bool Failed() const { return uiDump && uiDump->failed(); }
};

// What the command line asks of the saved progress before the first frame: every level
// unlocked, and a level to open that the player has reached. Returns the exit code when the run
// must stop.
std::optional<int> PrepareLevels(const LaunchOptions& options, Game& game) {
    if (options.unlockAll && !game.UnlockAllLevels()) {
        return 1;  // the store has logged why
    }
    if (options.level >= 0 && !game.LevelReached(options.level)) {
        std::fprintf(stderr,
                     "tandora: --level: level %d is not reached yet in this data folder; play "
                     "the levels before it, or add --unlock-all\n",
                     options.level + 1);
        return 2;
    }
    game.OpenLevelWhenReady(options.level);
    return std::nullopt;
}

int RunHeadless(const LaunchOptions& options, const std::filesystem::path& assets,
                const std::filesystem::path& data, const GameContent& content,
                FrameExtras& extras) {
    headless::HeadlessPlatform platform;
    headless::RecordingAudioDevice audio;
    Game game(platform, audio, data, content);
    if (const auto stop = PrepareLevels(options, game)) {
        return *stop;
    }
    headless::HeadlessRenderer renderer({options.screen.width, options.screen.height},
                                        assets / "pictures",
                                        sdl::SdlRenderer::Fonts::Default(assets));
    game.engine().setScreen(options.screen);
    constexpr float FrameTime = 1.0f / 60.0f;
    for (int i = 0; i < options.frames; ++i) {
        extras.Before(game);
        game.Step(FrameTime);
        game.engine().Render(renderer);
        extras.After(game);
    }
    // The renderer has logged a screenshot it could not write, naming the file.
    if (!options.screenshot.empty() && !renderer.Screenshot(options.screenshot)) {
        return 1;
    }
    // The store has logged what failed, and so has a UI view that could not be written; the
    // exit code tells a script the progress is not saved or the view is not whole.
    const bool saved = game.Close();
    return saved && !extras.Failed() ? 0 : 1;
}

sdl::RendererChoice::Kind RendererKind(const LaunchOptions& options) {
    return sdl::RendererChoice::Parse(options.renderer)
        .value_or(sdl::RendererChoice::Kind::AUTOMATIC);
}

int RunWindow(const LaunchOptions& options, const std::filesystem::path& assets,
              const std::filesystem::path& data, const GameContent& content, FrameExtras& extras,
              sdl::SystemStartUp& startUp) {
    // The game comes first, so that a refused --level stops the run before a window opens.
    sdl::SdlPlatform platform;
    const std::unique_ptr<sdl::SdlAudioDevice> audio = startUp.TakeAudio();
    Game game(platform, *audio, data, content);
    if (const auto stop = PrepareLevels(options, game)) {
        return *stop;
    }
    sdl::SdlWindow::Options windowOptions;
    windowOptions.device = options.screen;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.assetRoot = assets / "pictures";
    windowOptions.renderer = RendererKind(options);
    windowOptions.fonts = sdl::SdlRenderer::Fonts::Default(assets);
    windowOptions.icon = assets / TANDORA_WINDOW_ICON;
    windowOptions.windowClass = TANDORA_APP_ID;
    auto window = sdl::SdlWindow::Open(windowOptions);
    if (!window) {
        return 1;
    }
    std::unique_ptr<sdl::RunStats> stats;
    if (!options.stats.empty()) {
        stats = std::make_unique<sdl::RunStats>(options.stats, &ThreadAllocationCount);
    }
    // Named once: the name is a text made on each asking.
    const std::string rendererName = window->rendererName();
    window->OnRest([&] {
        audio->LetGoIfSilent();
        if (stats) {
            stats->Rest(game.engine().counts(), rendererName);
        }
    });
    bool startedUp = false;
    window->Run(game.engine(), [&](const sdl::SdlWindow::FrameInfo& frame) {
        if (frame.drew && !startedUp) {
            // The first screen is shown: what only starting up ran need not stay in memory.
            sdl::SystemStartUp::ForgetStartUpPages();
            startedUp = true;
        }
        if (stats) {
            stats->Frame(frame);
        }
        // The view tells what the screen shows: a frame held back to the frame rate (a mouse
        // reporting faster) is described once it is drawn, not at every report.
        if (frame.drew || !game.engine().changedSinceBuilt()) {
            extras.After(game);
        }
        extras.Before(game);
        if (stats) {
            stats->LeaveOutAllocations();
        }
        return true;
    });
    if (stats && !stats->Write(game.engine().counts(), window->rendererName())) {
        return 1;
    }
    return extras.Failed() ? 1 : 0;
}

}  // namespace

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
    const std::filesystem::path assets = DataFolder();
    // A window's sound device, GL and SVG libraries open while the content is read.
    std::optional<sdl::SystemStartUp> startUp;
    if (!options.headless) {
        startUp.emplace(assets, sdl::RendererChoice::AsksForGl(RendererKind(options)));
    }
    GameContent content;
    try {
        content = GameContent::Load(assets);
    } catch (const ContentError& error) {
        std::fprintf(stderr, "tandora: %s\n", error.what());
        return 1;
    }
    if (options.level >= static_cast<int>(content.levels.size())) {
        std::fprintf(stderr, "tandora: --level: the game has levels 1 to %zu\n",
                     content.levels.size());
        return 2;
    }
    const std::filesystem::path data =
        options.dataDirectory.empty() ? sdl::PreferencePath() : options.dataDirectory;
    if (data.empty()) {
        return 1;
    }
    FrameExtras extras;
    if (options.autoplay) {
        extras.autoPlayer =
            std::make_unique<AutoPlayer>(options.autoplayMode == "taps"   ? AutoPlayer::Mode::TAPS
                                         : options.autoplayMode == "keys" ? AutoPlayer::Mode::KEYS
                                                                          : AutoPlayer::Mode::DRAG);
    }
    if (!options.uiDump.empty()) {
        extras.uiDump = std::make_unique<UiDump>(options.uiDump);
    }
    return options.headless ? RunHeadless(options, assets, data, content, extras)
                            : RunWindow(options, assets, data, content, extras, *startUp);
}
