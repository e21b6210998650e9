#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

namespace {

bool ParseSize(const std::string& text, int& width, int& height) {
    static const std::regex pattern(R"(^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return false;
    }
    width = std::stoi(match[1]);
    height = std::stoi(match[2]);
    return true;
}

bool ParseRect(const std::string& text, engine::Rect& rect) {
    static const std::regex pattern(
        R"(^([0-9]{1,5}),([0-9]{1,5}),([1-9][0-9]{0,4}),([1-9][0-9]{0,4})$)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return false;
    }
    rect = {std::stof(match[1]), std::stof(match[2]), std::stof(match[3]), std::stof(match[4])};
    return true;
}

}  // namespace

std::string LaunchOptions::Version() {
    return std::string("tandora ") + TANDORA_VERSION;
}

std::optional<engine::Screen> LaunchOptions::DeviceScreen(const std::string& device) {
    if (device == "phone") {
        return engine::Screen{1920, 1080, {0, 0, 1920, 1080}};
    }
    if (device == "tablet") {
        return engine::Screen{2048, 1536, {0, 0, 2048, 1536}};
    }
    if (device == "wide") {
        return engine::Screen{2436, 1125, {132, 63, 2172, 1062}};
    }
    return std::nullopt;
}

LaunchOptions::Outcome LaunchOptions::Parse(const std::vector<std::string>& arguments,
                                            LaunchOptions& options, std::string& message) {
    CLI::App app{"Tandora: drag each picture onto its own shadow.", "tandora"};
    std::string device;
    std::string size;
    std::string safeArea;
    std::string dataDir;
    std::string screenshot;
    app.add_option("--device", device,
                   "Simulate the screen of a typical phone, tablet or wide phone")
        ->check(CLI::IsMember({"phone", "tablet", "wide"}));
    app.add_option("--size", size, "Screen size in pixels, WxH");
    app.add_option("--safe-area", safeArea,
                   "Simulated safe area X,Y,W,H in pixels from the bottom-left corner");
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
    app.add_option("--data-dir", dataDir, "Folder of the saved progress (prefs.json)");
    app.add_flag("--headless", options.headless, "Run without a window");
    app.add_option("--frames", options.frames, "Frames of 1/60 s to run headless")
        ->check(CLI::Range(1, 10000000));
    app.add_option("--screenshot", screenshot, "Save the last headless frame as this PNG file");
    int level = 0;
    std::string uiDump;
    app.add_option("--level", level, "Open level N (1-based) at once, as the map would")
        ->check(CLI::PositiveNumber);
    app.add_option("--autoplay", options.autoplayMode,
                   "The game plays itself at a child's pace, level after level, by dragging "
                   "(the default), by taps or by keys")
        ->expected(0, 1)
        ->default_str("drag")
        ->check(CLI::IsMember({"drag", "taps", "keys"}));
    app.add_option("--ui-dump", uiDump,
                   "Keep FILE (JSON) listing the open screen and its buttons, pictures, slots "
                   "and silhouettes in window pixels");
    app.set_version_flag("--version", Version());

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        return Outcome::EXIT_OK;
    } catch (const CLI::CallForVersion&) {
        message = Version();
        return Outcome::EXIT_OK;
    } catch (const CLI::ParseError& error) {
        message = std::string("tandora: ") + error.what() + " (see --help)";
        return Outcome::EXIT_USAGE;
    }

    if (!device.empty()) {
        options.screen = *DeviceScreen(device);
        options.deviceGiven = true;
    }
    if (!size.empty()) {
        int width = 0;
        int height = 0;
        if (!ParseSize(size, width, height)) {
            message =
                "tandora: --size: expected WxH in pixels, such as 1280x720, not '" + size + "'";
            return Outcome::EXIT_USAGE;
        }
        options.screen = {
            width, height, {0, 0, static_cast<float>(width), static_cast<float>(height)}};
        options.deviceGiven = true;
    }
    if (!safeArea.empty()) {
        engine::Rect rect;
        if (!ParseRect(safeArea, rect)) {
            message =
                "tandora: --safe-area: expected X,Y,W,H in pixels, such as 132,63,2172,1062, "
                "not '" +
                safeArea + "'";
            return Outcome::EXIT_USAGE;
        }
        if (rect.xMax() > static_cast<float>(options.screen.width) ||
            rect.yMax() > static_cast<float>(options.screen.height)) {
            message = "tandora: --safe-area: " + safeArea + " does not fit in the " +
                      std::to_string(options.screen.width) + "x" +
                      std::to_string(options.screen.height) + " screen";
            return Outcome::EXIT_USAGE;
        }
        options.screen.safeArea = rect;
    }
    if (!screenshot.empty() && !options.headless) {
        message = "tandora: --screenshot: only with --headless";
        return Outcome::EXIT_USAGE;
    }
    options.autoplay = app.count("--autoplay") > 0;
    if (options.autoplayMode.empty()) {
        options.autoplayMode = "drag";
    }
    options.level = level - 1;
    options.uiDump = uiDump;
    options.dataDirectory = dataDir;
    options.screenshot = screenshot;
    return Outcome::RUN;
}
