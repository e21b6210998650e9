// Captures the engine's log lines while it lives, for tests that check what was reported.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace test {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string message;
    };

    LogCapture()
        : m_previous(engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
              lines.push_back({level, std::string(message)});
          })) {}
    ~LogCapture() { engine::Log::SetSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each line as "<level>: <message>".
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Line& line : lines) {
            texts.push_back(std::string(engine::ToString(line.level)) + ": " + line.message);
        }
        return texts;
    }

    std::vector<Line> lines;

private:
    engine::Log::Sink m_previous;
};

}  // namespace test
