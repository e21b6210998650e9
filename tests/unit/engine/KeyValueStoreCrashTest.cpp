/*
 * Runs prefs_flush_loop, ends it with SIGKILL after a random delay, and checks that the prefs.json
 * left behind is whole and holds the values of a single generation. FlushLoop owns the child
 * process and the read end of its output pipe: the test waits for the ready line, sleeps, kills,
 * and then opens the same directory with a store of its own. LogCapture stays installed across the
 * rounds, so a warning while loading fails the test. The rounds share one directory, which lets
 * generation numbers be compared from kill to kill.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A running prefs_flush_loop, killed when it goes out of scope if the test has not killed it.
class FlushLoop {
public:
    explicit FlushLoop(const fs::path& directory) {
        // Both strings are built before the fork, so the child has nothing to allocate between
        // fork and exec.
        const std::string program = (fs::path(TANDORA_PROC_DIR) / "prefs_flush_loop").string();
        const std::string argument = directory.string();
        int pipe[2];
        // O_CLOEXEC closes the two pipe ends at exec, while the duplicate that dup2 puts on
        // standard output lacks the flag and stays open.
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(pipe[1], STDOUT_FILENO);
            char* const argv[] = {const_cast<char*>(program.c_str()),
                                  const_cast<char*>(argument.c_str()), nullptr};
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        ::close(pipe[1]);
        // The parent has closed its write end, so a child that dies gives end of file here instead
        // of a read that blocks for ever.
        m_output = pipe[0];
    }

    ~FlushLoop() {
        if (m_pid > 0) {
            Kill();
        }
        if (m_output >= 0) {
            ::close(m_output);
        }
    }

    FlushLoop(const FlushLoop&) = delete;
    FlushLoop& operator=(const FlushLoop&) = delete;

    // Blocks until the first flush has landed; false when the process ended instead.
    bool WaitUntilReady() {
        if (m_pid <= 0) {
            return false;
        }
        char line[6];
        std::size_t got = 0;
        // A pipe may deliver the line in pieces, so this reads on until six bytes are there, the
        // length of "ready\n" without a nul.
        while (got < sizeof line) {
            const ssize_t n = ::read(m_output, line + got, sizeof line - got);
            if (n <= 0) {
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
        return std::string(line, sizeof line) == "ready\n";
    }

    // Returns the wait status of the killed process.
    int Kill() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // The pid has been reaped; forgetting it keeps the destructor from signalling a number the
        // system may have reused.
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

// Collects the warnings and errors logged while it lives.
class LogCapture {
public:
    LogCapture()
        : m_previous(engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
              if (level != engine::LogLevel::INFO) {
                  m_lines.emplace_back(message);
              }
          })) {}
    ~LogCapture() { engine::Log::SetSink(std::move(m_previous)); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }

private:
    // Declared before m_previous, whose initialiser installs the sink that appends here.
    std::vector<std::string> m_lines;
    engine::Log::Sink m_previous;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    return std::move(buffer).str();
}

TEST(KeyValueStoreCrashTest, KillingAProcessInTheMiddleOfFlushesAlwaysLeavesOneWholeGeneration) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(1, 40);

    const LogCapture log;

    std::int32_t lastGeneration = 0;
    for (int kill = 0; kill < 40; ++kill) {
        const int delay = delayMs(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " ms");
        {
            FlushLoop loop(dir.path());
            ASSERT_TRUE(loop.WaitUntilReady()) << "prefs_flush_loop did not start or flush";
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            const int status = loop.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "prefs_flush_loop ended on its own with status " << status;
        }

        // With exceptions turned off, a parse failure gives a discarded value, which the is_object
        // check reports.
        const auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
        ASSERT_TRUE(json.is_object()) << "prefs.json is not a JSON object";
        for (const char* section : {"int", "float", "text"}) {
            ASSERT_TRUE(json.contains(section) && json[section].is_object()) << section;
        }

        const engine::KeyValueStore store(dir.path());
        ASSERT_TRUE(log.lines().empty()) << log.lines().front();
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            ASSERT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
                << entry.path();
        }
        const std::int32_t generation = store.GetInt("generation", -1);
        ASSERT_GT(generation, lastGeneration) << "a flushed generation was lost";
        lastGeneration = generation;
        for (int i = 0; i < 200; ++i) {
            const std::string key = "key" + std::to_string(i);
            // The kind follows from i % 3. For generation 5, key0 is 5, key1 is 5.25 and key2 is
            // "generation 5", so values mixed from two flushes show up as a mismatch.
            switch (i % 3) {
                case 0:
                    ASSERT_EQ(store.GetInt(key, -1), generation) << key;
                    break;
                case 1:
                    ASSERT_EQ(store.GetFloat(key, -1.0f), static_cast<float>(generation) + 0.25f)
                        << key;
                    break;
                default:
                    ASSERT_EQ(store.GetString(key, std::nullopt),
                              "generation " + std::to_string(generation))
                        << key;
                    break;
            }
        }
    }
}

}  // namespace
