/*
 * Checks how a command line becomes launch options. The tests hand Parse a list of arguments
 * without a program name, an options object and a message string, then look at the outcome. RUN
 * means the options hold what was read, while EXIT_USAGE and EXIT_OK mean the message holds the
 * text to show. Accepted and refused values are tested on both sides of the same limits, so a
 * changed limit has to be changed in two tests here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LaunchOptions.h"

namespace {

using Outcome = LaunchOptions::Outcome;

// A safe area is x, y, width and height within the screen. On "wide" it leaves 132 free at both
// sides (132 + 2172 + 132 = 2436) and 63 along one long edge (63 + 1062 = 1125); the other two
// devices use the full screen.
TEST(LaunchOptionsTest, DevicesGiveTheirTypicalScreensAndSafeAreas) {
    struct Case {
        const char* device;
        engine::Screen screen;
    };
    for (const Case& c : {Case{"phone", {1920, 1080, {0, 0, 1920, 1080}}},
                          Case{"tablet", {2048, 1536, {0, 0, 2048, 1536}}},
                          Case{"wide", {2436, 1125, {132, 63, 2172, 1062}}}}) {
        // A new object for each case, so a screen set by the device before cannot make this one
        // pass.
        LaunchOptions options;
        std::string message;
        ASSERT_EQ(LaunchOptions::Parse({"--device", c.device}, options, message), Outcome::RUN);
        EXPECT_EQ(options.screen, c.screen) << c.device;
    }
}

// One command line carries both kinds of option, those with a value and the bare --headless, so
// this also shows that reading a value moves on to the right next argument.
TEST(LaunchOptionsTest, SizeSafeAreaAndHeadlessRunsAreRead) {
    LaunchOptions options;
    std::string message;
    ASSERT_EQ(
        LaunchOptions::Parse({"--size", "1280x720", "--safe-area", "40,0,1200,720", "--headless",
                              "--frames", "5", "--screenshot", "f.png", "--data-dir", "saves"},
                             options, message),
        Outcome::RUN)
        << message;
    // The size comes first on the line and the area has to fit in it: 40 + 1200 = 1240, which is
    // within 1280.
    EXPECT_EQ(options.screen, (engine::Screen{1280, 720, {40, 0, 1200, 720}}));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 5);
    EXPECT_EQ(options.screenshot, "f.png");
    EXPECT_EQ(options.dataDirectory, "saves");
}

// The cases cover unknown options, malformed or missing values, and valid values that do not go
// together. An area 300 wide on a 200 wide screen is blamed on --safe-area, not on --size. In
// {"--data-dir", "--headless"} the second argument counts as an option, so --data-dir has no
// value. A screenshot is refused alone, though the test above accepts it with --headless and
// --frames.
TEST(LaunchOptionsTest, AMalformedOrUnknownOptionIsOneLineNamingIt) {
    struct Case {
        std::vector<std::string> arguments;
        // Text the message must contain. It is the option's name, except for the 500-letter
        // argument, which is too long to repeat in a short line.
        const char* named;
    };
    for (const Case& c :
         {Case{{"--bogus"}, "--bogus"}, Case{{"--device", "moon"}, "--device"},
          Case{{"--size", "1280"}, "--size"}, Case{{"--size", "0x720"}, "--size"},
          Case{{"--safe-area", "1,2,3"}, "--safe-area"},
          Case{{"--size", "200x150", "--safe-area", "0,0,300,150"}, "--safe-area"},
          Case{{"--frames", "-3", "--headless"}, "--frames"}, Case{{"--frames"}, "--frames"},
          Case{{"--screenshot", "f.png"}, "--screenshot"},
          // Screens the renderer cannot make, or too small for a finger to drag on.
          Case{{"--size", "99999x99999"}, "--size"}, Case{{"--size", "100x20000"}, "--size"},
          Case{{"--size", "7000x7000"}, "--size"}, Case{{"--size", "8192x8192"}, "--size"},
          Case{{"--size", "2049x720"}, "--size"}, Case{{"--size", "1x1"}, "--size"},
          Case{{"--size", "119x720"}, "--size"}, Case{{"--size", "1280x0119"}, "--size"},
          Case{{"--size", "1280x99999999999999999999"}, "--size"},
          // Empty values, and values missing before the next option or at the end.
          Case{{"--data-dir", ""}, "--data-dir"}, Case{{"--data-dir=", "--headless"}, "--data-dir"},
          Case{{"--screenshot", "", "--headless"}, "--screenshot"},
          Case{{"--ui-dump", ""}, "--ui-dump"}, Case{{"--device", ""}, "--device"},
          Case{{"--size", ""}, "--size"}, Case{{"--level", "--frames", "3"}, "--level"},
          Case{{"--data-dir", "--headless"}, "--data-dir"}, Case{{"--level"}, "--level"},
          Case{{"--frames", "--level", "2"}, "--frames"},
          // Levels are counted from 1, in digits.
          Case{{"--level", "0"}, "--level"}, Case{{"--level", "-2"}, "--level"},
          Case{{"--level", "two"}, "--level"}, Case{{"--level", "1.5"}, "--level"},
          Case{{"--level", std::string(400, '9')}, "--level"},
          Case{{"--frames", "99999999999999999999"}, "--frames"},
          // Whatever was typed, the line stays one short line.
          Case{{"--device", "moon\nsecond line"}, "--device"},
          Case{{std::string(500, 'x')}, "not expected"}}) {
        LaunchOptions options;
        std::string message;
        EXPECT_EQ(LaunchOptions::Parse(c.arguments, options, message), Outcome::EXIT_USAGE)
            << c.named;
        // Only the name is looked for, so the rest of the wording can change without breaking this
        // test.
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        // The device "moon\nsecond line" would split the message in two if it were repeated as
        // typed.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_LE(message.size(), 120u) << message;
    }
}

// The accepted ends of the range, 120 and 2048 a side, are next to the refused 119 and 2049 above.
// "0800x1280" shows that a leading zero is allowed and the number is still decimal.
TEST(LaunchOptionsTest, SizesFromTheSmallestDragToTheRenderersLimitAreRead) {
    struct Case {
        const char* size;
        int width;
        int height;
    };
    for (const Case& c :
         {Case{"120x120", 120, 120}, Case{"2048x2048", 2048, 2048}, Case{"120x2048", 120, 2048},
          Case{"2048x120", 2048, 120}, Case{"1280x800", 1280, 800}, Case{"0800x1280", 800, 1280}}) {
        LaunchOptions options;
        std::string message;
        ASSERT_EQ(LaunchOptions::Parse({"--size", c.size}, options, message), Outcome::RUN)
            << message;
        EXPECT_EQ(
            options.screen,
            (engine::Screen{c.width,
                            c.height,
                            {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}}))
            << c.size;
    }
}

// Levels are typed from 1 but stored from 0, so "7" becomes 6.
TEST(LaunchOptionsTest, LevelAndUnlockAllAreRead) {
    LaunchOptions options;
    std::string message;
    ASSERT_EQ(LaunchOptions::Parse({"--level", "7", "--unlock-all"}, options, message),
              Outcome::RUN)
        << message;
    EXPECT_EQ(options.level, 6);
    EXPECT_TRUE(options.unlockAll);
    // With no arguments the level is -1, which cannot be mistaken for the first level, stored as
    // 0.
    LaunchOptions fresh;
    ASSERT_EQ(LaunchOptions::Parse({}, fresh, message), Outcome::RUN);
    EXPECT_EQ(fresh.level, -1);
    EXPECT_FALSE(fresh.unlockAll);
}

TEST(LaunchOptionsTest, HelpAndVersionExitWithoutRunning) {
    LaunchOptions options;
    std::string message;
    EXPECT_EQ(LaunchOptions::Parse({"--version"}, options, message), Outcome::EXIT_OK);
    // A search backwards from position 0 can match only at the start, so this tests that the
    // message begins with the program's name and a space.
    EXPECT_EQ(message.rfind("tandora ", 0), 0u);
    EXPECT_EQ(LaunchOptions::Parse({"--help"}, options, message), Outcome::EXIT_OK);
    EXPECT_NE(message.find("--device"), std::string::npos);
}

// The mode is attached with "=", so a bare --autoplay followed by --level keeps "drag" and does
// not take the next argument as its mode. The mode is "drag" even when autoplay is off.
TEST(LaunchOptionsTest, AutoplayDragsUnlessTapsOrKeysAreAskedFor) {
    struct Case {
        std::vector<std::string> arguments;
        bool autoplay;
        const char* mode;
    };
    const Case cases[] = {
        {{}, false, "drag"},
        {{"--autoplay"}, true, "drag"},
        {{"--autoplay=drag"}, true, "drag"},
        {{"--autoplay=taps"}, true, "taps"},
        {{"--autoplay=keys", "--level", "2"}, true, "keys"},
        {{"--autoplay", "--level", "2"}, true, "drag"},
    };
    for (const Case& c : cases) {
        LaunchOptions options;
        std::string message;
        ASSERT_EQ(LaunchOptions::Parse(c.arguments, options, message), Outcome::RUN) << message;
        EXPECT_EQ(options.autoplay, c.autoplay) << c.arguments.size();
        EXPECT_EQ(options.autoplayMode, c.mode) << c.arguments.size();
    }
    LaunchOptions options;
    std::string message;
    // A mode outside the three is a usage error and does not fall back to "drag".
    EXPECT_EQ(LaunchOptions::Parse({"--autoplay=fly"}, options, message), Outcome::EXIT_USAGE);
    EXPECT_NE(message.find("--autoplay"), std::string::npos) << message;
}

}  // namespace
