// The real binary run headless with the options a tester or a parent would type: what it opens,
// what it refuses, and what it leaves on disk when a file cannot be written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

test::ProcessResult RunGame(const test::TempDir& data, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--headless", "--data-dir", data.path().string()});
    return test::RunProcess(TANDORA_BINARY, arguments, true);
}

nlohmann::json SavedLevels(const test::TempDir& data) {
    std::ifstream file(data.path() / "prefs.json");
    if (!file) {
        return nullptr;
    }
    return nlohmann::json::parse(file)["int"];
}

TEST(CommandLine, ScreensAtTheEndsOfTheAcceptedSizesRunAndSaveTheirLastFrame) {
    for (const char* size : {"120x120", "2048x2048", "120x2048", "2048x120", "1280x800"}) {
        SCOPED_TRACE(size);
        test::TempDir data;
        const auto shot = data.path() / "shot.png";
        const auto run = RunGame(
            data, {"--size", size, "--unlock-all", "--level", "3", "--screenshot", shot.string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    }
}

// What a command prints, standard error included.
std::string Output(const std::string& command) {
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (pipe != nullptr) {
        const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe);
        if (read == 0) {
            break;
        }
        output.append(buffer, read);
    }
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << output;
    return output;
}

TEST(CommandLine, TheGameDrawsItsPicturesWithoutTheSvgLibraryStack) {
    // What the dynamic loader maps before the game's first line runs, as ldd lists it.
    const std::string loaded =
        Output(std::string("LD_TRACE_LOADED_OBJECTS=1 '") + TANDORA_BINARY + "'");
    ASSERT_NE(loaded.find("libSDL2-2.0.so"), std::string::npos) << loaded;
    const char* const stack[] = {"librsvg", "libcairo", "libpango", "libgdk_pixbuf", "libxml2"};
    for (const char* library : stack) {
        EXPECT_EQ(loaded.find(library), std::string::npos)
            << library << " is loaded at start-up: link the SVG library through SvgLibrary";
    }

    // Nor is it opened later: the game paints the level's pictures itself. The loader names
    // every library it opens, at start-up or later.
    test::TempDir data;
    const auto shot = data.path() / "shot.png";
    const std::string run =
        Output(std::string("LD_DEBUG=files '") + TANDORA_BINARY + "' --headless --data-dir '" +
               data.path().string() + "' --size 400x300 --level 1 --frames 30 --screenshot '" +
               shot.string() + "'");
    ASSERT_NE(run.find("libSDL2-2.0.so"), std::string::npos) << "the loader said nothing";
    EXPECT_EQ(run.find("cannot be drawn"), std::string::npos) << run;
    for (const char* library : stack) {
        EXPECT_EQ(run.find(library), std::string::npos)
            << library << " is opened to draw the shipped pictures";
    }
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(CommandLine, ALevelNotReachedYetIsRefusedNamingIt) {
    test::TempDir data;
    const auto refused = RunGame(data, {"--level", "5"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.output,
              "tandora: --level: level 5 is not reached yet in this data folder; play the levels "
              "before it, or add --unlock-all\n");
    EXPECT_EQ(SavedLevels(data), nullptr) << "a refused run saved progress";
}

// Reached is what the map offers, by the rule the stored states are read with.
TEST(CommandLine, LevelOpensOnlyALevelTheMapOffers) {
    struct Case {
        const char* levels;  // the stored level states
        const char* level;
        int exitCode;
    };
    const Case cases[] = {
        {R"({})", "1", 0},
        {R"({"level-01": 0})", "1", 0},  // the first level not completed is always open
        {R"({"level-01": 3, "level-02": 3, "level-03": 2})", "3", 0},
        {R"({"level-01": 3, "level-02": 3, "level-03": 2})", "4", 2},
        {R"({"level-01": 3, "level-02": 3})", "3", 0},
        {R"({"level-01": 3, "level-02": 7})", "3", 0},  // 7 is read as COMPLETED
        {R"({"level-01": 2, "level-02": 1})", "2", 0},  // 1 is read as CURRENT
        {R"({"level-01": 2, "level-02": -4})", "2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.levels) + " --level " + c.level);
        test::TempDir data;
        std::ofstream(data.path() / "prefs.json")
            << R"({"int": )" << c.levels << R"(, "float": {}, "text": {}})";
        EXPECT_EQ(RunGame(data, {"--level", c.level}).exitCode, c.exitCode);
    }
}

TEST(CommandLine, UnlockAllMarksEveryLevelReachedAndKeepsCompletedOnes) {
    test::TempDir data;
    std::ofstream(data.path() / "prefs.json")
        << R"({"int": {"level-01": 3, "level-02": 2}, "float": {}, "text": {}})";
    const auto run = RunGame(data, {"--unlock-all", "--level", "20", "--frames", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const nlohmann::json levels = SavedLevels(data);
    EXPECT_EQ(levels["level-01"], 3);
    for (int i = 2; i <= 20; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "level-%02d", i);
        EXPECT_EQ(levels[name], 2) << name << ": opening a level does not complete it";
    }
}

// A file the run was asked to write and could not: one line naming it, a failing exit code, and
// neither a part of the file nor its temporary file left behind.
TEST(CommandLine, AFileThatCannotBeWrittenIsNamedOnceAndLeftOutWhole) {
    struct Case {
        const char* what;
        const char* option;
        std::string target;  // relative to the data folder
        bool sizeLimit;      // run under a file-size limit, as on a full disk
        const char* reason;
    };
    const Case cases[] = {
        {"a screenshot on a full disk", "--screenshot", "shot.png", true, "File too large"},
        {"a screenshot in a missing folder", "--screenshot", "missing/shot.png", false,
         "No such file or directory"},
        {"a screenshot over a folder", "--screenshot", "folder", false, "Is a directory"},
        {"the UI view over a folder, for many frames", "--ui-dump", "folder", false,
         "Is a directory"},
        {"the UI view on a full disk", "--ui-dump", "view.json", true, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir data;
        std::filesystem::create_directory(data.path() / "folder");
        const std::filesystem::path target = data.path() / c.target;
        std::vector<std::string> arguments = {TANDORA_BINARY,       "--headless", "--data-dir",
                                              data.path().string(), "--frames",   "200",
                                              "--autoplay",         c.option,     target.string()};
        if (c.option != std::string("--screenshot") && !c.sizeLimit) {
            arguments.push_back("--screenshot");
            arguments.push_back((data.path() / "fine.png").string());
        }
        // A file-size limit fails the write as a full disk does; the signal it sends is ignored
        // so that the write itself reports the failure.
        const std::string limit = c.sizeLimit ? "ulimit -f 2; " : "";
        arguments.insert(arguments.begin(), {"-c", "trap '' XFSZ; " + limit + "exec \"$@\"", "sh"});
        const auto run = test::RunProcess("/bin/bash", arguments, true);

        EXPECT_NE(run.exitCode, 0);
        const std::string what =
            c.option == std::string("--screenshot") ? "the screenshot" : "the UI view";
        EXPECT_EQ(Lines(run.output),
                  std::vector<std::string>{"tandora: error: Cannot write " + what + " " +
                                           target.string() + ": " + c.reason});
        EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
        if (c.option == std::string("--screenshot")) {
            EXPECT_FALSE(std::filesystem::is_regular_file(target));
        } else if (std::filesystem::is_regular_file(target)) {
            // The small views of the first frames fitted: the file is the last whole one.
            std::ifstream view(target);
            EXPECT_TRUE(nlohmann::json::accept(view));
        }
    }
}

TEST(CommandLine, AFailedScreenshotKeepsTheOldOneWhole) {
    test::TempDir data;
    const auto shot = data.path() / "shot.png";
    ASSERT_EQ(RunGame(data, {"--screenshot", shot.string()}).exitCode, 0);
    const auto before = std::filesystem::file_size(shot);
    const auto run = test::RunProcess(
        "/bin/bash",
        {"-c", "trap '' XFSZ; ulimit -f 2; exec \"$@\"", "sh", TANDORA_BINARY, "--headless",
         "--data-dir", data.path().string(), "--size", "800x600", "--screenshot", shot.string()},
        true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::filesystem::file_size(shot), before);
}

}  // namespace
