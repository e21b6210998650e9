/*
 * Every message funnels into Write, which hands it to the installed sink or, when that is empty,
 * prints one line to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

// Built on first call, so a message logged during another file's static initialisation still finds
// a constructed sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::INFO:
            return "info";
        case LogLevel::WARNING:
            return "warning";
        case LogLevel::ERROR:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::INFO, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::WARNING, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::ERROR, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // The view need not end in a zero byte, so its length goes along as the precision.
    std::fprintf(stderr, "tandora: %s: %.*s\n", ToString(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace engine
