#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LaunchOptions.h"

namespace {

using Outcome = LaunchOptions::Outcome;

TEST(LaunchOptionsTest, DevicesGiveTheirTypicalScreensAndSafeAreas) {
    struct Case {
        const char* device;
        engine::Screen screen;
    };
    for (const Case& c : {Case{"phone", {1920, 1080, {0, 0, 1920, 1080}}},
                          Case{"tablet", {2048, 1536, {0, 0, 2048, 1536}}},
                          Case{"wide", {2436, 1125, {132, 63, 2172, 1062}}}}) {
        LaunchOptions options;
        std::string message;
        ASSERT_EQ(LaunchOptions::Parse({"--device", c.device}, options, message), Outcome::RUN);
        EXPECT_EQ(options.screen, c.screen) << c.device;
    }
}

TEST(LaunchOptionsTest, SizeSafeAreaAndHeadlessRunsAreRead) {
    LaunchOptions options;
    std::string message;
    ASSERT_EQ(
        LaunchOptions::Parse({"--size", "1280x720", "--safe-area", "40,0,1200,720", "--headless",
                              "--frames", "5", "--screenshot", "f.png", "--data-dir", "saves"},
                             options, message),
        Outcome::RUN)
        << message;
    EXPECT_EQ(options.screen, (engine::Screen{1280, 720, {40, 0, 1200, 720}}));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 5);
    EXPECT_EQ(options.screenshot, "f.png");
    EXPECT_EQ(options.dataDirectory, "saves");
}

TEST(LaunchOptionsTest, AMalformedOrUnknownOptionIsOneLineNamingIt) {
    struct Case {
        std::vector<std::string> arguments;
        const char* named;
    };
    for (const Case& c :
         {Case{{"--bogus"}, "--bogus"}, Case{{"--device", "moon"}, "--device"},
          Case{{"--size", "1280"}, "--size"}, Case{{"--size", "0x720"}, "--size"},
          Case{{"--safe-area", "1,2,3"}, "--safe-area"},
          Case{{"--size", "100x100", "--safe-area", "0,0,200,100"}, "--safe-area"},
          Case{{"--frames", "-3", "--headless"}, "--frames"}, Case{{"--frames"}, "--frames"},
          Case{{"--screenshot", "f.png"}, "--screenshot"}}) {
        LaunchOptions options;
        std::string message;
        EXPECT_EQ(LaunchOptions::Parse(c.arguments, options, message), Outcome::EXIT_USAGE)
            << c.named;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(LaunchOptionsTest, HelpAndVersionExitWithoutRunning) {
    LaunchOptions options;
    std::string message;
    EXPECT_EQ(LaunchOptions::Parse({"--version"}, options, message), Outcome::EXIT_OK);
    EXPECT_EQ(message.rfind("tandora ", 0), 0u);
    EXPECT_EQ(LaunchOptions::Parse({"--help"}, options, message), Outcome::EXIT_OK);
    EXPECT_NE(message.find("--device"), std::string::npos);
}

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
    EXPECT_EQ(LaunchOptions::Parse({"--autoplay=fly"}, options, message), Outcome::EXIT_USAGE);
    EXPECT_NE(message.find("--autoplay"), std::string::npos) << message;
}

}  // namespace
