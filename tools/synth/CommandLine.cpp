/*
 * Checks the arguments before touching the disk, then prepares the directory and hands it to
 * WriteGameSounds, which needs it to exist already; each failure ends the run with one message and
 * its own exit code.
 */
#include "tools/synth/CommandLine.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "tools/synth/GameSounds.h"

namespace synth {

namespace {

constexpr std::string_view Usage = "usage: tandora_synth OUTPUT_DIR";

}  // namespace

Outcome RunCommandLine(std::span<const std::string_view> arguments, std::ostream& output,
                       std::ostream& errors) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        output << Usage << " (writes accept, wrong, won, click and music .wav files)\n";
        return Outcome::DONE;
    }
    // A leading dash is refused so that a mistyped option never becomes a directory; "./-name"
    // still gets through.
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0].starts_with('-')) {
        errors << "tandora_synth: expected one output directory; " << Usage << '\n';
        return Outcome::BAD_USE;
    }

    const std::filesystem::path directory(arguments[0]);
    std::error_code created;
    std::filesystem::create_directories(directory, created);
    // An existing directory is no error, so reruns pass.
    if (created || !std::filesystem::is_directory(directory)) {
        errors << "tandora_synth: cannot create the directory " << directory.string() << ": "
               << (created ? created.message() : "a file of that name is in the way") << '\n';
        return Outcome::IO_ERROR;
    }
    // Sounds are written one by one: if the third fails, accept.wav and wrong.wav stay behind.
    try {
        WriteGameSounds(directory);
    } catch (const std::exception& error) {
        errors << "tandora_synth: " << error.what() << '\n';
        return Outcome::IO_ERROR;
    }
    return Outcome::DONE;
}

}  // namespace synth
