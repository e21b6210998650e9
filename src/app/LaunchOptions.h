// What the command line asks of a run: which screen to simulate (a device shape, a window size,
// a notched safe area), where the saved progress lives, which level to open, and whether to run
// headless for a number of frames and save the last one. Parse reports a malformed, empty,
// missing or unknown value as one short line naming the option, which the entry point prints
// before exiting with code 2.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Screen.h"

struct LaunchOptions {
    enum class Outcome { RUN, EXIT_OK, EXIT_USAGE };

    // The screen of a typical device of each shape, in pixels; the safe area is y-up.
    static std::optional<engine::Screen> DeviceScreen(const std::string& device);
    // The screens --size accepts. Below the minimum a finger has no room to drag; above the
    // maximum the software renderer of headless runs cannot draw every frame (it fails on
    // larger surfaces), and a window scales the screen to the desktop anyway.
    static constexpr int MinScreenSide = 120;
    static constexpr int MaxScreenSide = 2048;

    // The screen to lay the game out for: the device's, or the window size asked for, with the
    // simulated safe area when one was given.
    engine::Screen screen;
    bool deviceGiven = false;
    bool fullscreen = false;
    std::filesystem::path dataDirectory;
    bool headless = false;
    int frames = 3;
    std::filesystem::path screenshot;
    // 0-based index of the level to open at once; -1 for the map.
    int level = -1;
    // Every level is marked reached in the data folder before the game starts.
    bool unlockAll = false;
    bool autoplay = false;
    // How the game plays itself: "drag", "taps" or "keys".
    std::string autoplayMode = "drag";
    std::filesystem::path uiDump;

    static std::string Version();

    // On EXIT_OK or EXIT_USAGE, `message` holds the help, version or error line to print.
    static Outcome Parse(const std::vector<std::string>& arguments, LaunchOptions& options,
                         std::string& message);
};
