/*
 * Turns the command-line words into a LaunchOptions, or into a message and an exit outcome. Parse
 * registers the options with CLI11: the flags and the autoplay mode are bound straight to fields
 * of the result, while options that need a value are first kept as text in ValueOption records. It
 * then works in a fixed order: a scan for missing values, CLI11's own parse, a check of values
 * joined by an equals sign, and last the conversion of the texts by the small parsers. The result
 * is complete only on RUN, since some fields may already be filled when a later step refuses.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <regex>

#include "engine/core/OneLine.h"

namespace {

// A typed value as an error line repeats it.
std::string Shown(const std::string& value) {
    return "'" + engine::OneLine(value, 40) + "'";
}

// A whole number in [min, max] written in decimal digits alone.
std::optional<int> ParseNumber(const std::string& text, int min, int max) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi below can neither
    // overflow nor throw. Signs, spaces and an empty text are refused here, but leading zeros
    // pass: "007" gives 7.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// Writes width and height only when both sides pass. "1280x720" gives 1280 and 720; "100x720" has
// the right shape but is refused, because 100 is below MinScreenSide.
bool ParseSize(const std::string& text, int& width, int& height) {
    static const std::regex pattern(R"(^([0-9]{1,9})x([0-9]{1,9})$)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return false;
    }
    const auto w =
        ParseNumber(match[1], LaunchOptions::MinScreenSide, LaunchOptions::MaxScreenSide);
    const auto h =
        ParseNumber(match[2], LaunchOptions::MinScreenSide, LaunchOptions::MaxScreenSide);
    if (!w || !h) {
        return false;
    }
    width = *w;
    height = *h;
    return true;
}

// The pattern does the range checks: x and y may be 0, but width and height must start with 1 to
// 9, so an empty rectangle never matches. Five digits at most keep each number exact in a float.
// Whether the rectangle fits the screen is left to Parse, which knows the screen.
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

// An option given with a value of its own: not empty, and not the next option taken for it.
struct ValueOption {
    // Serves both to register the option with CLI11 and to find it in the raw arguments, so it
    // includes the two dashes.
    const char* name;
    // Bound by reference to CLI11, so the record must stay in place until the parse is over.
    std::string value;
    const char* expected;  // what the value must be, for the error line
};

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
        // The safe area leaves 132 pixels free on the left and, as 132 + 2172 = 2304, another 132
        // on the right. With y pointing up, 63 pixels are free at the bottom and none at the top,
        // as 63 + 1062 = 1125.
        return engine::Screen{2436, 1125, {132, 63, 2172, 1062}};
    }
    return std::nullopt;
}

LaunchOptions::Outcome LaunchOptions::Parse(const std::vector<std::string>& arguments,
                                            LaunchOptions& options, std::string& message) {
    CLI::App app{"Tandora: drag each picture onto its own shadow.", "tandora"};
    const std::string sizeRange =
        std::to_string(MinScreenSide) + "x" + std::to_string(MinScreenSide) + " to " +
        std::to_string(MaxScreenSide) + "x" + std::to_string(MaxScreenSide);
    const std::string sizeRule = "WxH in pixels from " + sizeRange + ", such as 1280x720";
    ValueOption device{"--device", {}, "phone, tablet or wide"};
    // The record keeps only a pointer to the rule's text, so sizeRule has to be a named string
    // that lives as long as the record.
    ValueOption size{"--size", {}, sizeRule.c_str()};
    ValueOption safeArea{"--safe-area", {}, "X,Y,W,H in pixels, such as 132,63,2172,1062"};
    ValueOption dataDir{"--data-dir", {}, "a folder"};
    ValueOption frames{"--frames", {}, "a number of frames from 1 to 10000000"};
    ValueOption screenshot{"--screenshot", {}, "a PNG file to write"};
    ValueOption level{"--level", {}, "a level number from 1"};
    ValueOption uiDump{"--ui-dump", {}, "a file to write"};
    app.add_option(device.name, device.value,
                   "Simulate the screen of a typical phone, tablet or wide phone (phone, tablet, "
                   "wide)")
        ->type_name("NAME");
    app.add_option(size.name, size.value, "Screen size in pixels, WxH, from " + sizeRange)
        ->type_name("WxH");
    app.add_option(safeArea.name, safeArea.value,
                   "Simulated safe area X,Y,W,H in pixels from the bottom-left corner")
        ->type_name("X,Y,W,H");
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
    app.add_option(dataDir.name, dataDir.value, "Folder of the saved progress (prefs.json)")
        ->type_name("FOLDER");
    app.add_flag("--headless", options.headless, "Run without a window");
    app.add_option(frames.name, frames.value, "Frames of 1/60 s to run headless (default 3)")
        ->type_name("N");
    app.add_option(screenshot.name, screenshot.value,
                   "Save the last headless frame as this PNG file")
        ->type_name("FILE");
    app.add_option(level.name, level.value,
                   "Open level N (1-based) at once, as the map would; only a level the player "
                   "has reached")
        ->type_name("N");
    app.add_flag("--unlock-all", options.unlockAll,
                 "Mark every level reached in the data folder first (for showing and testing)");
    // The mode may be left out, which is why this option is not a ValueOption: the scan for
    // missing values would refuse a bare --autoplay.
    app.add_option("--autoplay", options.autoplayMode,
                   "The game plays itself at a child's pace, level after level, by dragging "
                   "(the default), by taps or by keys")
        ->expected(0, 1)
        ->type_name("[drag|taps|keys]")
        ->check(CLI::IsMember({"drag", "taps", "keys"}));
    app.add_option(uiDump.name, uiDump.value,
                   "Keep FILE (JSON) listing the open screen and its buttons, pictures, slots "
                   "and silhouettes in window pixels")
        ->type_name("FILE");
    app.set_version_flag("--version", Version());

    // Builds the error line for one option and returns the usage outcome, so a caller can refuse
    // and leave in one statement. The ending depends on the value: "--frames 0" ends in "not '0'",
    // an empty value is named as such, and a value starting with two dashes is reported as a
    // missing one.
    const auto refuse = [&](const ValueOption& option) {
        std::string given = "not " + Shown(option.value);
        if (option.value.empty()) {
            given = "not an empty value";
        } else if (option.value.rfind("--", 0) == 0) {
            given = "but the value is missing before the option " + Shown(option.value);
        }
        message =
            std::string("tandora: ") + option.name + ": expected " + option.expected + ", " + given;
        return Outcome::EXIT_USAGE;
    };
    const std::initializer_list<ValueOption*> valueOptions = {
        &device, &size, &safeArea, &dataDir, &frames, &screenshot, &level, &uiDump};
    // An option whose value is missing must not take the next option as its value, nor let the
    // parser report the next word as unexpected: the option itself is what was wrong.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        for (ValueOption* option : valueOptions) {
            // Only the exact name matches, so "--size=1280x720" passes by here and is checked
            // after the parse.
            if (arguments[i] != option->name) {
                continue;
            }
            if (i + 1 == arguments.size()) {
                message = std::string("tandora: ") + option->name + ": expected " +
                          option->expected + ", but the value is missing";
                return Outcome::EXIT_USAGE;
            }
            const std::string& next = arguments[i + 1];
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the word begins with two dashes. For "--size --headless" the error names
            // --size and quotes --headless as the option that followed.
            if (next.empty() || next.rfind("--", 0) == 0) {
                option->value = next;
                return refuse(*option);
            }
        }
    }

    // CLI11 takes a vector of arguments in reverse order, last word first, and consumes it, hence
    // the copy. The program's name must not be among the arguments, or it would be parsed as one
    // of them.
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
        message = "tandora: " + engine::OneLine(error.what(), 80) + " (see --help)";
        return Outcome::EXIT_USAGE;
    }

    // The same for values given as --option=value.
    for (const ValueOption* option : valueOptions) {
        // The count tells an option that was not given, whose value is empty too, from one given
        // with a bad value such as "--size=--headless".
        if (app.count(option->name) > 0 &&
            (option->value.empty() || option->value.rfind("--", 0) == 0)) {
            return refuse(*option);
        }
    }

    if (!device.value.empty()) {
        const auto screen = DeviceScreen(device.value);
        if (!screen) {
            return refuse(device);
        }
        options.screen = *screen;
        options.deviceGiven = true;
    }
    if (!size.value.empty()) {
        int width = 0;
        int height = 0;
        if (!ParseSize(size.value, width, height)) {
            return refuse(size);
        }
        // Replaces the whole screen, so --size wins over --device whatever their order on the
        // command line, and the device's safe area gives way to the full window.
        options.screen = {
            width, height, {0, 0, static_cast<float>(width), static_cast<float>(height)}};
        options.deviceGiven = true;
    }
    if (!safeArea.value.empty()) {
        engine::Rect rect;
        if (!ParseRect(safeArea.value, rect)) {
            return refuse(safeArea);
        }
        // Checked once the device or size has settled the screen. Touching an edge is allowed:
        // 132,63,2172,1062 ends at 2304 and 1125, which fits 2436x1125 but not 1280x720.
        if (rect.xMax() > static_cast<float>(options.screen.width) ||
            rect.yMax() > static_cast<float>(options.screen.height)) {
            message = "tandora: --safe-area: " + safeArea.value + " does not fit in the " +
                      std::to_string(options.screen.width) + "x" +
                      std::to_string(options.screen.height) + " screen";
            return Outcome::EXIT_USAGE;
        }
        options.screen.safeArea = rect;
    }
    if (!frames.value.empty()) {
        const auto count = ParseNumber(frames.value, 1, 10000000);
        if (!count) {
            return refuse(frames);
        }
        options.frames = *count;
    }
    if (!level.value.empty()) {
        const auto number = ParseNumber(level.value, 1, std::numeric_limits<int>::max());
        if (!number) {
            return refuse(level);
        }
        // Level 1 on the command line becomes index 0. The lower bound of 1 matters: a 0 would
        // become -1, which stands for the map.
        options.level = *number - 1;
    }
    if (!screenshot.value.empty() && !options.headless) {
        message = "tandora: --screenshot: only with --headless";
        return Outcome::EXIT_USAGE;
    }
    // The mode cannot tell whether the option was given, because it is "drag" by default, so the
    // count decides.
    options.autoplay = app.count("--autoplay") > 0;
    if (options.autoplayMode.empty()) {
        options.autoplayMode = "drag";
    }
    options.uiDump = uiDump.value;
    options.dataDirectory = dataDir.value;
    options.screenshot = screenshot.value;
    return Outcome::RUN;
}
